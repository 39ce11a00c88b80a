#pragma once
// How many cores this process may run on: its CPU affinity (taskset, cgroups, containers),
// not the machine's core count. At least 1.

namespace vt {

int usableCores();

}  // namespace vt
