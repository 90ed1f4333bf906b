// The committed records of an open table: a private mapping of the file where the system
// allows it, guarded against pages that vanish, else a copy read into memory.
#include "platform/dbf/table_impl.h"
#include "platform/core/lost_pages.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <sys/mman.h>

namespace omra::dbf {

void RecordStore::clear()
{
    if (m_guard >= 0)
        pages::unguard(m_guard);
    m_guard = -1;
    m_lost = nullptr;
    if (m_map)
        ::munmap(m_map, m_mapLength);
    m_map = nullptr;
    m_mapLength = 0;
    m_base = nullptr;
    m_mappedBytes = 0;
    m_tail.clear();
}

bool RecordStore::map(int fd, qint64 offset, qint64 length)
{
    clear();
    if (length <= 0 || offset < 0)
        return false;
    const size_t total = size_t(offset + length);
    void *p = ::mmap(nullptr, total, PROT_READ | PROT_WRITE, MAP_PRIVATE, fd, 0);
    if (p == MAP_FAILED)
        return false;
#ifdef MADV_POPULATE_READ
    // Every page is looked at once now: a file that became shorter or cannot be read is
    // found here (and read the ordinary way), and the scans that follow take no page faults.
    if (::madvise(p, total, MADV_POPULATE_READ) != 0 && errno != EINVAL) {
        ::munmap(p, total);
        return false;
    }
#endif
    m_guard = pages::guard(p, total);
    if (m_guard < 0) {
        ::munmap(p, total);
        return false;
    }
    m_lost = pages::lostFlag(m_guard);
    m_map = p;
    m_mapLength = total;
    m_base = static_cast<char *>(p) + offset;
    m_mappedBytes = length;
    return true;
}

void RecordStore::write(qint64 pos, const char *bytes, qint64 length)
{
    if (pos < m_mappedBytes) {
        const qint64 n = std::min(length, m_mappedBytes - pos);
        std::memcpy(m_base + pos, bytes, size_t(n));
        pos += n;
        bytes += n;
        length -= n;
    }
    if (length > 0)
        std::memcpy(m_tail.data() + (pos - m_mappedBytes), bytes, size_t(length));
}

void RecordStore::truncate(qint64 size)
{
    if (size <= m_mappedBytes) {
        m_tail.clear();
        m_mappedBytes = size;
    } else {
        m_tail.truncate(size - m_mappedBytes);
    }
}
} // namespace omra::dbf
