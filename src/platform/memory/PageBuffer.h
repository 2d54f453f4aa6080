// Working memory of its own pages, for large temporary buffers.
#pragma once

#include <QtGlobal>

// Mapped from the system directly (on huge pages where it can be had) and unmapped when released,
// so memory let go is given back at once: the allocator would keep a large freed block for reuse.
class PageBuffer {
public:
    PageBuffer() = default;
    ~PageBuffer() { release(); }
    PageBuffer(PageBuffer &&other) noexcept;
    PageBuffer &operator=(PageBuffer &&other) noexcept;
    PageBuffer(const PageBuffer &) = delete;
    PageBuffer &operator=(const PageBuffer &) = delete;

    // Room for at least `bytes`, the first `keep` bytes kept. False (the buffer unchanged) when
    // the system has no memory to give.
    bool reserve(qsizetype bytes, qsizetype keep = 0);
    void release();

    char *data() const { return m_data; }
    qsizetype capacity() const { return m_capacity; }

private:
    char *m_data = nullptr;
    qsizetype m_capacity = 0;
};
