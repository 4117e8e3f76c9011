#pragma once

// The program's scheduling priority while the outside high-priority driver carries the
// communication: raised for the run, back to where it was at its stop. Raising needs the
// privilege to do so; without it the priority stays as it is. GUI thread only.
namespace ProcessPriority {

void raise();
// Puts back the priority found by the last raise(); nothing when none is raised.
void restore();

} // namespace ProcessPriority
