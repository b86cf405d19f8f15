/*
 * Finds a set's room by its tag; the build check, processor check and final choice all rest on
 * that lookup.
 */
#include "scan/scan_room.h"

namespace kestrum {
namespace {

// One entry per instruction set, in the order of kInstructionSets.
constexpr const ScanRoom* kRooms[] = {&kPortableRoom, &kSse2Room, &kAvx2Room};

}  // namespace

const ScanRoom& room_of(InstructionSet set) {
  for (const ScanRoom* room : kRooms) {
    if (room->set == set) return *room;
  }
  // A set missing from the table is answered for by the portable room.
  return kPortableRoom;
}

bool built_with(InstructionSet set) {
  return room_of(set).runs_here != nullptr;
}

bool can_run(InstructionSet set) {
  const ScanRoom& room = room_of(set);
  // Null must be ruled out before the call.
  return room.runs_here != nullptr && room.runs_here();
}

InstructionSet best_instruction_set() {
  InstructionSet best = InstructionSet::kPortable;
  for (InstructionSet set : kInstructionSets) {
    // No early exit: a later runnable set replaces an earlier one.
    if (can_run(set)) best = set;
  }
  return best;
}

}  // namespace kestrum
