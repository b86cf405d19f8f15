/*
 * Picks which build of the fast scan the process runs and hands it out. The first call to reach
 * chosen() makes the choice, held in one static pointer that chosen_room reads and
 * use_instruction_set replaces. Sets are looked up through kRooms.
 */
#include "scan/scan_room.h"

#include <cstdlib>

namespace kestrum {
namespace {

// One entry per instruction set, in the order of kInstructionSets.
constexpr const ScanRoom* kRooms[] = {&kPortableRoom, &kSse2Room, &kAvx2Room};

const ScanRoom* first_room() {
#if defined(KESTRUM_INSTRUCTION_SET_FROM_ENVIRONMENT)
  // Only the benchmarks' build of the program: KESTRUM_INSTRUCTION_SET names the set to time.
  if (const char* name = std::getenv("KESTRUM_INSTRUCTION_SET")) {
    for (InstructionSet set : kInstructionSets) {
      if (std::string_view(name) == instruction_set_name(set) && can_run(set)) {
        return &room_of(set);
      }
    }
    std::abort();
  }
#endif
  return &room_of(best_instruction_set());
}

const ScanRoom*& chosen() {
  static const ScanRoom* room = first_room();
  return room;
}

}  // namespace

const ScanRoom& room_of(InstructionSet set) {
  for (const ScanRoom* room : kRooms) {
    if (room->set == set) return *room;
  }
  return kPortableRoom;
}

bool built_with(InstructionSet set) {
  return room_of(set).runs_here != nullptr;
}

bool can_run(InstructionSet set) {
  const ScanRoom& room = room_of(set);
  // A null runs_here marks a room without code, so it is tested before the call.
  return room.runs_here != nullptr && room.runs_here();
}

InstructionSet best_instruction_set() {
  InstructionSet best = InstructionSet::kPortable;
  // The last set that can run wins, so kInstructionSets has to go from slowest to fastest.
  for (InstructionSet set : kInstructionSets) {
    if (can_run(set)) best = set;
  }
  return best;
}

const ScanRoom& chosen_room() {
  return *chosen();
}

bool use_instruction_set(InstructionSet set) {
  if (!can_run(set)) return false;
  chosen() = &room_of(set);
  return true;
}

}  // namespace kestrum
