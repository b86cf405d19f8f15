// The fast scan built with the portable set, on every target.
#include "scan/sets/portable.h"

#include "scan/fast_scan.h"
#include "scan/fast_scan_base.h"

namespace kestrum {
namespace {
bool always() {
  return true;
}
}  // namespace

constexpr ScanRoom kPortableRoom = fast_scan::room<Portable>(&always);

}  // namespace kestrum
