// madvise on the part of a buffer that whole huge pages cover.
#include "platform/memory/HugePages.h"

#include <cstdint>
#include <sys/mman.h>

namespace HugePages {

namespace {
constexpr std::uintptr_t hugePage = std::uintptr_t(2) << 20;
constexpr qsizetype minimumBytes = qsizetype(4) << 20;
} // namespace

void advise(const void *data, qsizetype bytes) {
#ifdef MADV_HUGEPAGE
    if (!data || bytes < minimumBytes) return;
    const auto begin = reinterpret_cast<std::uintptr_t>(data);
    const std::uintptr_t first = (begin + hugePage - 1) & ~(hugePage - 1);
    const std::uintptr_t last = (begin + std::uintptr_t(bytes)) & ~(hugePage - 1);
    if (last > first) ::madvise(reinterpret_cast<void *>(first), last - first, MADV_HUGEPAGE);
#else
    Q_UNUSED(data);
    Q_UNUSED(bytes);
#endif
}

} // namespace HugePages
