// Compiled by the test suite twice, never run: as it is it must compile, and with
// KESTRUM_BAD_ANCHOR, which anchors a phrase on a byte past its end, it must not.
#include "scan/phrase_set.h"

namespace {

constexpr kestrum::PhraseSet kPhrases = []() consteval {
  kestrum::PhraseSet set;
  set.add("EVENT", 1);
#if defined(KESTRUM_BAD_ANCHOR)
  set.add("EVENT", 5);
#endif
  return set;
}
();

}  // namespace

int main() {
  return static_cast<int>(kPhrases.anchors().count) - 1;
}
