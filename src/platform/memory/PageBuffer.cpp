// mmap and munmap, with huge pages asked for.
#include "platform/memory/PageBuffer.h"

#include "platform/memory/HugePages.h"

#include <cstring>
#include <sys/mman.h>
#include <utility>

// Growing maps a new region, copies the kept bytes and only then unmaps the old region, while a
// move hands the mapping over and leaves the source empty, so one object owns each mapping.
PageBuffer::PageBuffer(PageBuffer &&other) noexcept
    : m_data(std::exchange(other.m_data, nullptr)), m_capacity(std::exchange(other.m_capacity, 0)) {}

PageBuffer &PageBuffer::operator=(PageBuffer &&other) noexcept {
    if (this != &other) {
        // Without this the current mapping would leak; the self-move check keeps it from unmapping
        // the pages being moved.
        release();
        m_data = std::exchange(other.m_data, nullptr);
        m_capacity = std::exchange(other.m_capacity, 0);
    }
    return *this;
}

bool PageBuffer::reserve(qsizetype bytes, qsizetype keep) {
    if (bytes <= m_capacity) return true;
    void *mapped = ::mmap(nullptr, size_t(bytes), PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapped == MAP_FAILED) return false;
    // Comes before the copy, whose writes fault the new pages in.
    HugePages::advise(mapped, bytes);
    if (keep > 0) std::memcpy(mapped, m_data, size_t(std::min(keep, m_capacity)));
    release();
    m_data = static_cast<char *>(mapped);
    m_capacity = bytes;
    return true;
}

void PageBuffer::release() {
    if (m_data) ::munmap(m_data, size_t(m_capacity));
    m_data = nullptr;
    m_capacity = 0;
}
