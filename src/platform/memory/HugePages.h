// Backing large buffers with huge pages.
#pragma once

#include <QtGlobal>

namespace HugePages {

// Asks the kernel to back the buffer with huge pages where it can. Call it after allocating and
// before filling: a page fault then maps 2 MB instead of 4 KB, which matters where faults are
// slow (virtual machines). Buffers under a few megabytes are left alone; failures are ignored.
void advise(const void *data, qsizetype bytes);

} // namespace HugePages
