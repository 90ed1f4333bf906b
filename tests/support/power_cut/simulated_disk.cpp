// The calls are defined here under the C library's own names, so this file must see them as
// the library declares them for 64-bit offsets without renaming (open and open64 apart).
#undef _FILE_OFFSET_BITS
#undef _FORTIFY_SOURCE
#include "simulated_disk.h"

#include <algorithm>
#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <dlfcn.h>
#include <functional>
#include <fcntl.h>
#include <linux/fs.h>
#include <map>
#include <mutex>
#include <random>
#include <set>
#include <string>
#include <sys/ioctl.h>
#include <sys/sendfile.h>
#include <sys/stat.h>
#include <sys/uio.h>
#include <unistd.h>
#include <vector>

namespace {

template <typename F> F real(const char *name)
{
    return reinterpret_cast<F>(::dlsym(RTLD_NEXT, name));
}
#define REAL(name) static const auto real_##name = real<decltype(&::name)>(#name)

// One change of a file's bytes not yet synced: bytes written at an offset, or a new length.
struct DataOp
{
    bool truncate = false;
    off64_t offset = 0;    // the length for a truncation
    std::string bytes;
};

struct File
{
    std::string synced;            // what the disk holds for sure
    std::vector<DataOp> pending;   // in their order
    bool kept = false;             // a link to it in the keep folder holds its inode
};

// A folder's entry: a sub-folder or a file (by its number in `files`).
struct Entry
{
    bool dir = false;
    int file = -1;
    bool operator==(const Entry &) const = default;
};
using Names = std::map<std::string, Entry>;   // path below the root -> entry

// One change of folder entries not yet synced, with the folders whose fsync it still waits for.
struct NameOp
{
    enum Kind { Create, Mkdir, Remove, Rename } kind;
    std::string a, b;
    Entry entry;
    std::set<std::string> unsynced;
};

struct Disk
{
    bool armed = false;
    bool busy = false;   // inside the model: calls go straight through
    std::string root;    // canonical, no trailing slash
    std::string image;
    // Every file seen keeps a link here (beside the image, on the same file system), so that
    // the image can give each file its own inode again: the table engine tells its files by
    // their inodes, as a disk after a power cut still does.
    std::string keep;
    long cutAt = 0;
    long count = 0;
    unsigned seed = 0;
    std::vector<File> files;
    std::map<std::pair<dev_t, ino64_t>, int> fileOf;
    Names synced, current;
    std::vector<NameOp> pendingNames;
};

Disk &disk()
{
    static Disk *d = new Disk;   // lives as long as the process: its calls come until the end
    return *d;
}

std::recursive_mutex &lock()
{
    static auto *m = new std::recursive_mutex;
    return *m;
}

std::string parentOf(const std::string &rel)
{
    const size_t slash = rel.rfind('/');
    return slash == std::string::npos ? std::string() : rel.substr(0, slash);
}

// `path` (relative to `dirfd`) as a clean absolute path, without resolving links.
std::string absolute(int dirfd, const char *path)
{
    std::string p = path ? path : "";
    if (p.empty() || p[0] != '/') {
        std::string base;
        if (dirfd == AT_FDCWD) {
            char buf[4096];
            if (::getcwd(buf, sizeof buf))
                base = buf;
        } else {
            char link[64], buf[4096];
            std::snprintf(link, sizeof link, "/proc/self/fd/%d", dirfd);
            const ssize_t n = ::readlink(link, buf, sizeof buf - 1);
            if (n > 0)
                base.assign(buf, size_t(n));
        }
        p = base + "/" + p;
    }
    std::vector<std::string> parts;
    size_t i = 0;
    while (i < p.size()) {
        size_t j = p.find('/', i);
        if (j == std::string::npos)
            j = p.size();
        const std::string part = p.substr(i, j - i);
        if (part == "..") {
            if (!parts.empty())
                parts.pop_back();
        } else if (!part.empty() && part != ".") {
            parts.push_back(part);
        }
        i = j + 1;
    }
    std::string out;
    for (const std::string &part : parts)
        out += "/" + part;
    return out.empty() ? "/" : out;
}

// The path below the root, or false when outside it (the root itself is "").
bool below(const std::string &abs, std::string &rel)
{
    const Disk &d = disk();
    if (abs == d.root) {
        rel.clear();
        return true;
    }
    if (abs.size() > d.root.size() && abs.compare(0, d.root.size(), d.root) == 0 && abs[d.root.size()] == '/') {
        rel = abs.substr(d.root.size() + 1);
        return true;
    }
    return false;
}

bool tracking() { return disk().armed && !disk().busy; }

std::string contentOf(const File &f)
{
    std::string s = f.synced;
    for (const DataOp &op : f.pending) {
        if (op.truncate) {
            s.resize(size_t(op.offset));
        } else {
            if (s.size() < size_t(op.offset) + op.bytes.size())
                s.resize(size_t(op.offset) + op.bytes.size());
            s.replace(size_t(op.offset), op.bytes.size(), op.bytes);
        }
    }
    return s;
}

void applyName(Names &names, const NameOp &op)
{
    switch (op.kind) {
    case NameOp::Create:
    case NameOp::Mkdir:
        names[op.a] = op.entry;
        break;
    case NameOp::Remove:
        names.erase(op.a);
        break;
    case NameOp::Rename: {
        const auto from = names.find(op.a);
        if (from == names.end())
            return;
        const Entry moved = from->second;
        std::vector<std::pair<std::string, Entry>> children;
        for (auto it = names.begin(); it != names.end();) {
            const std::string &k = it->first;
            const auto under = [&](const std::string &p) { return k.size() > p.size() && k.compare(0, p.size(), p) == 0 && k[p.size()] == '/'; };
            if (under(op.a)) {
                children.emplace_back(op.b + k.substr(op.a.size()), it->second);
                it = names.erase(it);
            } else if (under(op.b)) {
                it = names.erase(it);
            } else {
                ++it;
            }
        }
        names.erase(op.a);
        names[op.b] = moved;
        for (const auto &c : children)
            names[c.first] = c.second;
        break;
    }
    }
}

void recordName(NameOp op)
{
    Disk &d = disk();
    applyName(d.current, op);
    op.unsynced.insert(parentOf(op.a));
    if (op.kind == NameOp::Rename)
        op.unsynced.insert(parentOf(op.b));
    d.pendingNames.push_back(std::move(op));
}

std::string keptPath(int id) { return disk().keep + "/" + std::to_string(id); }

// Links file `id` into the keep folder from `path`, once.
void keepFile(int id, const std::string &path)
{
    REAL(link);
    File &f = disk().files[size_t(id)];
    if (!f.kept && !path.empty() && !disk().keep.empty())
        f.kept = real_link(path.c_str(), keptPath(id).c_str()) == 0;
}

int newFile(const struct stat64 &st, std::string content, const std::string &path)
{
    Disk &d = disk();
    d.files.push_back(File{std::move(content), {}, false});
    const int id = int(d.files.size()) - 1;
    d.fileOf[{st.st_dev, st.st_ino}] = id;
    keepFile(id, path);
    return id;
}

int fileOfFd(int fd)
{
    struct stat64 st;
    if (::fstat64(fd, &st) != 0 || !S_ISREG(st.st_mode))
        return -1;
    const auto it = disk().fileOf.find({st.st_dev, st.st_ino});
    return it == disk().fileOf.end() ? -1 : it->second;
}

std::string readAll(const std::string &path)
{
    std::string out;
    REAL(open);
    const int fd = real_open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return out;
    char buf[65536];
    ssize_t n;
    while ((n = ::read(fd, buf, sizeof buf)) > 0)
        out.append(buf, size_t(n));
    ::close(fd);
    return out;
}

std::string readFd(int fd)
{
    std::string out;
    char buf[65536];
    off64_t at = 0;
    ssize_t n;
    while ((n = ::pread64(fd, buf, sizeof buf, at)) > 0) {
        out.append(buf, size_t(n));
        at += n;
    }
    return out;
}

void scan(const std::string &abs, const std::string &rel, Names &names, bool assign)
{
    DIR *dir = ::opendir(abs.c_str());
    if (!dir)
        return;
    while (const dirent *e = ::readdir(dir)) {
        const std::string n = e->d_name;
        if (n == "." || n == "..")
            continue;
        const std::string a = abs + "/" + n, r = rel.empty() ? n : rel + "/" + n;
        struct stat64 st;
        if (::lstat64(a.c_str(), &st) != 0)
            continue;
        if (S_ISDIR(st.st_mode)) {
            names[r] = Entry{true, -1};
            scan(a, r, names, assign);
        } else if (S_ISREG(st.st_mode)) {
            int id = -1;
            const auto it = disk().fileOf.find({st.st_dev, st.st_ino});
            if (it != disk().fileOf.end())
                id = it->second;
            else if (assign)
                id = newFile(st, readAll(a), a);
            names[r] = Entry{false, id};
        }
    }
    ::closedir(dir);
}

void writeText(const std::string &path, const std::string &text)
{
    REAL(open);
    const int fd = real_open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
        return;
    size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n <= 0)
            break;
        done += size_t(n);
    }
    ::close(fd);
}

// What the real folder holds against what the model says it holds: a difference is a call
// the model did not see.
std::string misses()
{
    Disk &d = disk();
    Names real;
    scan(d.root, "", real, false);
    std::string out;
    for (const auto &[name, e] : d.current) {
        const auto it = real.find(name);
        if (it == real.end())
            out += "missed: " + name + " is gone\n";
        else if (it->second.dir != e.dir)
            out += "missed: " + name + " changed its kind\n";
        else if (!e.dir && contentOf(d.files[size_t(e.file)]) != readAll(d.root + "/" + name))
            out += "missed: a write of " + name + "\n";
    }
    for (const auto &[name, e] : real)
        if (!d.current.count(name))
            out += "missed: " + name + " came\n";
    return out;
}

[[noreturn]] void powerCut()
{
    Disk &d = disk();
    d.busy = true;
    std::mt19937 rng(d.seed * 1000003u + unsigned(d.cutAt));
    // A third of the cuts lose everything unsynced; the others keep a random part of it.
    const bool loseAll = rng() % 3 == 0;
    size_t kept = loseAll ? 0 : size_t(rng() % (d.pendingNames.size() + 1));
    Names names = d.synced;
    for (size_t i = 0; i < d.pendingNames.size(); ++i)
        if (d.pendingNames[i].unsynced.empty() || i < kept)
            applyName(names, d.pendingNames[i]);
    std::string info = "cut " + std::to_string(d.cutAt) + "\n" + misses();

    ::mkdir(d.image.c_str(), 0755);
    std::map<int, std::string> contents;
    std::set<int> written;
    for (const auto &[name, e] : names) {
        const std::string path = d.image + "/" + name;
        if (e.dir) {
            ::mkdir(path.c_str(), 0755);
            continue;
        }
        auto c = contents.find(e.file);
        if (c == contents.end()) {
            const File &f = d.files[size_t(e.file)];
            std::string s = f.synced;
            for (const DataOp &op : f.pending) {
                const unsigned fate = loseAll ? 1 : rng() % 3;   // kept, lost, torn
                if (fate == 1)
                    continue;
                if (op.truncate) {
                    if (fate == 0 || rng() % 2)
                        s.resize(size_t(op.offset));
                    continue;
                }
                // Torn: each sector of 512 bytes of the write reaches the disk or not.
                for (size_t at = 0; at < op.bytes.size();) {
                    const size_t abs = size_t(op.offset) + at;
                    const size_t len = std::min(op.bytes.size() - at, 512 - abs % 512);
                    if (fate == 0 || rng() % 2) {
                        if (s.size() < abs + len)
                            s.resize(abs + len);
                        s.replace(abs, len, op.bytes, at, len);
                    }
                    at += len;
                }
            }
            c = contents.emplace(e.file, std::move(s)).first;
        }
        // The file's own inode under its name in the image, with the bytes the disk kept.
        REAL(link);
        const bool linked = d.files[size_t(e.file)].kept && real_link(keptPath(e.file).c_str(), path.c_str()) == 0;
        if (!linked || !written.count(e.file))
            writeText(path, c->second);
        written.insert(e.file);
    }
    writeText(d.image + ".info", info);
    ::_exit(omra::testing::kPowerCutStatus);
}

// Counts an operation below the root; the power goes before the one chosen.
void tick()
{
    Disk &d = disk();
    if (++d.count == d.cutAt)
        powerCut();
}

// The calls themselves. Each goes straight through when it is not below the root.

int openAt(int dirfd, const char *path, int flags, mode_t mode, int (*call)(int, const char *, int, ...))
{
    std::lock_guard g(lock());
    std::string rel;
    const bool writes = (flags & (O_WRONLY | O_RDWR | O_CREAT | O_TRUNC)) != 0;
    if (!tracking() || !writes || !below(absolute(dirfd, path), rel))
        return call(dirfd, path, flags, mode);
    Disk &d = disk();
    d.busy = true;
    const auto named = d.current.find(rel);
    const bool existed = named != d.current.end();
    const bool tmpfile = (flags & O_TMPFILE) == O_TMPFILE;
    d.busy = false;
    if (tmpfile || (!existed && (flags & O_CREAT)) || (existed && (flags & O_TRUNC) && !named->second.dir))
        tick();
    const int fd = call(dirfd, path, flags, mode);
    if (fd < 0)
        return fd;
    d.busy = true;
    const int saved = errno;
    struct stat64 st;
    if (::fstat64(fd, &st) == 0 && S_ISREG(st.st_mode)) {
        if (tmpfile) {
            newFile(st, {}, {});
        } else if (!existed) {
            recordName({NameOp::Create, rel, {}, Entry{false, newFile(st, {}, absolute(dirfd, path))}, {}});
        } else if (flags & O_TRUNC) {
            const int id = fileOfFd(fd);
            if (id >= 0)
                d.files[size_t(id)].pending.push_back({true, 0, {}});
        }
    }
    errno = saved;
    d.busy = false;
    return fd;
}

int openatCall(int dirfd, const char *path, int flags, ...)
{
    REAL(openat);
    va_list ap;
    va_start(ap, flags);
    const mode_t mode = va_arg(ap, mode_t);
    va_end(ap);
    return real_openat(dirfd, path, flags, mode);
}

mode_t modeArg(int flags, va_list ap)
{
    return (flags & O_CREAT) || (flags & O_TMPFILE) == O_TMPFILE ? va_arg(ap, mode_t) : 0;
}

// The model's file behind `fd` when the model tracks it, its operation counted as one (a place a
// cut may fall); -1, counting nothing, when the call goes to the real file system unseen. Called
// with the lock held.
int trackedFileOfFd(int fd)
{
    if (!tracking())
        return -1;
    Disk &d = disk();
    d.busy = true;
    const int id = fileOfFd(fd);
    d.busy = false;
    if (id >= 0)
        tick();
    return id;
}

// A write of `n` bytes at `offset` (or at the file position when negative) through `fd`.
template <typename Call> ssize_t writeThrough(int fd, off64_t offset, Call call, const std::string &bytes)
{
    std::lock_guard g(lock());
    const int id = trackedFileOfFd(fd);
    if (id < 0)
        return call();
    Disk &d = disk();
    const ssize_t n = call();
    if (n <= 0)
        return n;
    const int saved = errno;
    if (offset < 0)
        offset = ::lseek64(fd, 0, SEEK_CUR) - n;
    d.files[size_t(id)].pending.push_back({false, offset, bytes.substr(0, size_t(n))});
    errno = saved;
    return n;
}

std::string gather(const struct iovec *iov, int count)
{
    std::string s;
    for (int i = 0; i < count; ++i)
        s.append(static_cast<const char *>(iov[i].iov_base), iov[i].iov_len);
    return s;
}

// A change of `fd`'s file that the model takes as the file's whole new content.
template <typename Call> auto wholeChange(int fd, Call call) -> decltype(call())
{
    std::lock_guard g(lock());
    const int id = trackedFileOfFd(fd);
    if (id < 0)
        return call();
    Disk &d = disk();
    const auto r = call();
    const int saved = errno;
    d.busy = true;
    const std::string now = readFd(fd);
    d.files[size_t(id)].pending.push_back({true, off64_t(now.size()), {}});
    d.files[size_t(id)].pending.push_back({false, 0, now});
    d.busy = false;
    errno = saved;
    return r;
}

int truncateThrough(int fd, off64_t length, const std::function<int()> &call);

int syncThrough(int fd, int (*call)(int))
{
    std::lock_guard g(lock());
    if (!tracking())
        return call(fd);
    Disk &d = disk();
    d.busy = true;
    struct stat64 st;
    std::string rel;
    bool dir = false;
    int id = -1;
    if (::fstat64(fd, &st) == 0) {
        if (S_ISDIR(st.st_mode)) {
            char link[64], buf[4096];
            std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
            const ssize_t n = ::readlink(link, buf, sizeof buf - 1);
            dir = n > 0 && below(std::string(buf, size_t(n)), rel);
        } else {
            id = fileOfFd(fd);
        }
    }
    d.busy = false;
    if (!dir && id < 0)
        return call(fd);
    tick();
    // The model is the disk that must keep the data; the real one need not wait for it.
    const int r = 0;
    if (dir) {
        for (NameOp &op : d.pendingNames)
            op.unsynced.erase(rel);
        // What no folder waits for any more is on the disk for good.
        size_t i = 0;
        while (i < d.pendingNames.size() && d.pendingNames[i].unsynced.empty())
            applyName(d.synced, d.pendingNames[i++]);
        d.pendingNames.erase(d.pendingNames.begin(), d.pendingNames.begin() + long(i));
    } else {
        File &f = d.files[size_t(id)];
        f.synced = contentOf(f);
        f.pending.clear();
    }
    return r;
}

template <typename Call> int nameChange(NameOp op, Call call)
{
    tick();
    const int r = call();
    if (r != 0)
        return r;
    const int saved = errno;
    Disk &d = disk();
    d.busy = true;
    recordName(std::move(op));
    d.busy = false;
    errno = saved;
    return r;
}

int renameThrough(int fromDir, const char *from, int toDir, const char *to, const std::function<int()> &call)
{
    std::lock_guard g(lock());
    std::string a, b;
    if (!tracking())
        return call();
    const bool inA = below(absolute(fromDir, from), a), inB = below(absolute(toDir, to), b);
    if (!inA && !inB)
        return call();
    if (!inA || !inB) {
        // Into or out of the root: the program moves nothing across it.
        std::fprintf(stderr, "simulated disk: a rename across the root\n");
        std::abort();
    }
    return nameChange({NameOp::Rename, a, b, {}, {}}, call);
}

int linkThrough(int /*fromDir*/, const char * /*from*/, int toDir, const char *to, int /*flags*/, const std::function<int()> &call)
{
    std::lock_guard g(lock());
    std::string b;
    if (!tracking() || !below(absolute(toDir, to), b))
        return call();
    Disk &d = disk();
    tick();
    const int r = call();
    if (r != 0)
        return r;
    const int saved = errno;
    d.busy = true;
    struct stat64 st;
    int id = -1;
    if (::fstatat64(toDir, to, &st, AT_SYMLINK_NOFOLLOW) == 0) {
        const auto it = d.fileOf.find({st.st_dev, st.st_ino});
        id = it != d.fileOf.end() ? it->second : newFile(st, readAll(absolute(toDir, to)), {});
        keepFile(id, absolute(toDir, to));
    }
    recordName({NameOp::Create, b, {}, Entry{false, id}, {}});
    d.busy = false;
    errno = saved;
    return r;
}

int removeThrough(int dirfd, const char *path, bool /*dir*/, const std::function<int()> &call)
{
    std::lock_guard g(lock());
    std::string rel;
    if (!tracking() || !below(absolute(dirfd, path), rel))
        return call();
    return nameChange({NameOp::Remove, rel, {}, {}, {}}, call);
}

int mkdirThrough(int dirfd, const char *path, const std::function<int()> &call)
{
    std::lock_guard g(lock());
    std::string rel;
    if (!tracking() || !below(absolute(dirfd, path), rel))
        return call();
    return nameChange({NameOp::Mkdir, rel, {}, Entry{true, -1}, {}}, call);
}

int truncateThrough(int fd, off64_t length, const std::function<int()> &call)
{
    std::lock_guard g(lock());
    const int id = trackedFileOfFd(fd);
    if (id < 0)
        return call();
    Disk &d = disk();
    const int r = call();
    if (r == 0)
        d.files[size_t(id)].pending.push_back({true, length, {}});
    return r;
}

int truncatePath(const char *path, off64_t length, const std::function<int()> &call)
{
    REAL(open);
    std::string rel;
    {
        std::lock_guard g(lock());
        if (!tracking() || !below(absolute(AT_FDCWD, path), rel))
            return call();
    }
    const int fd = real_open(path, O_WRONLY | O_CLOEXEC);
    if (fd < 0)
        return call();
    const int r = truncateThrough(fd, length, call);
    ::close(fd);
    return r;
}

} // namespace

namespace omra::testing {

void armPowerCut(const char *root, long cutAt, unsigned seed, const char *image)
{
    std::lock_guard g(lock());
    Disk &d = disk();
    d.busy = true;
    char buf[4096];
    d.root = ::realpath(root, buf) ? buf : root;
    d.image = image ? image : "";
    d.cutAt = cutAt;
    d.seed = seed;
    if (cutAt > 0) {
        d.keep = d.image + ".keep";
        ::mkdir(d.keep.c_str(), 0755);
    }
    scan(d.root, "", d.synced, true);
    d.current = d.synced;
    d.busy = false;
    d.armed = true;
}

} // namespace omra::testing

extern "C" {

int open(const char *path, int flags, ...)
{
    va_list ap;
    va_start(ap, flags);
    const mode_t mode = modeArg(flags, ap);
    va_end(ap);
    return openAt(AT_FDCWD, path, flags, mode, openatCall);
}
int open64(const char *path, int flags, ...)
{
    va_list ap;
    va_start(ap, flags);
    const mode_t mode = modeArg(flags, ap);
    va_end(ap);
    return openAt(AT_FDCWD, path, flags | O_LARGEFILE, mode, openatCall);
}
int openat(int dirfd, const char *path, int flags, ...)
{
    va_list ap;
    va_start(ap, flags);
    const mode_t mode = modeArg(flags, ap);
    va_end(ap);
    return openAt(dirfd, path, flags, mode, openatCall);
}
int openat64(int dirfd, const char *path, int flags, ...)
{
    va_list ap;
    va_start(ap, flags);
    const mode_t mode = modeArg(flags, ap);
    va_end(ap);
    return openAt(dirfd, path, flags | O_LARGEFILE, mode, openatCall);
}
int __open_2(const char *path, int flags) { return openAt(AT_FDCWD, path, flags, 0, openatCall); }
int __open64_2(const char *path, int flags) { return openAt(AT_FDCWD, path, flags | O_LARGEFILE, 0, openatCall); }
int __openat_2(int dirfd, const char *path, int flags) { return openAt(dirfd, path, flags, 0, openatCall); }
int __openat64_2(int dirfd, const char *path, int flags) { return openAt(dirfd, path, flags | O_LARGEFILE, 0, openatCall); }
int creat(const char *path, mode_t mode) { return openAt(AT_FDCWD, path, O_WRONLY | O_CREAT | O_TRUNC, mode, openatCall); }
int creat64(const char *path, mode_t mode) { return openAt(AT_FDCWD, path, O_WRONLY | O_CREAT | O_TRUNC | O_LARGEFILE, mode, openatCall); }

ssize_t write(int fd, const void *buf, size_t n)
{
    REAL(write);
    if (!tracking())
        return real_write(fd, buf, n);
    return writeThrough(fd, -1, [&] { return real_write(fd, buf, n); }, std::string(static_cast<const char *>(buf), n));
}
ssize_t pwrite(int fd, const void *buf, size_t n, off_t offset)
{
    REAL(pwrite);
    if (!tracking())
        return real_pwrite(fd, buf, n, offset);
    return writeThrough(fd, offset, [&] { return real_pwrite(fd, buf, n, offset); }, std::string(static_cast<const char *>(buf), n));
}
ssize_t pwrite64(int fd, const void *buf, size_t n, off64_t offset)
{
    REAL(pwrite64);
    if (!tracking())
        return real_pwrite64(fd, buf, n, offset);
    return writeThrough(fd, offset, [&] { return real_pwrite64(fd, buf, n, offset); }, std::string(static_cast<const char *>(buf), n));
}
ssize_t writev(int fd, const struct iovec *iov, int count)
{
    REAL(writev);
    if (!tracking())
        return real_writev(fd, iov, count);
    return writeThrough(fd, -1, [&] { return real_writev(fd, iov, count); }, gather(iov, count));
}
ssize_t pwritev(int fd, const struct iovec *iov, int count, off_t offset)
{
    REAL(pwritev);
    if (!tracking())
        return real_pwritev(fd, iov, count, offset);
    return writeThrough(fd, offset, [&] { return real_pwritev(fd, iov, count, offset); }, gather(iov, count));
}
ssize_t pwritev64(int fd, const struct iovec *iov, int count, off64_t offset)
{
    REAL(pwritev64);
    if (!tracking())
        return real_pwritev64(fd, iov, count, offset);
    return writeThrough(fd, offset, [&] { return real_pwritev64(fd, iov, count, offset); }, gather(iov, count));
}

int ftruncate(int fd, off_t length)
{
    REAL(ftruncate);
    return truncateThrough(fd, length, [&] { return real_ftruncate(fd, length); });
}
int ftruncate64(int fd, off64_t length)
{
    REAL(ftruncate64);
    return truncateThrough(fd, length, [&] { return real_ftruncate64(fd, length); });
}
int truncate(const char *path, off_t length)
{
    REAL(truncate);
    return truncatePath(path, length, [&] { return real_truncate(path, length); });
}
int truncate64(const char *path, off64_t length)
{
    REAL(truncate64);
    return truncatePath(path, length, [&] { return real_truncate64(path, length); });
}
int fallocate(int fd, int mode, off_t offset, off_t length)
{
    REAL(fallocate);
    return wholeChange(fd, [&] { return real_fallocate(fd, mode, offset, length); });
}
int fallocate64(int fd, int mode, off64_t offset, off64_t length)
{
    REAL(fallocate64);
    return wholeChange(fd, [&] { return real_fallocate64(fd, mode, offset, length); });
}
int posix_fallocate(int fd, off_t offset, off_t length)
{
    REAL(posix_fallocate);
    return wholeChange(fd, [&] { return real_posix_fallocate(fd, offset, length); });
}
int posix_fallocate64(int fd, off64_t offset, off64_t length)
{
    REAL(posix_fallocate64);
    return wholeChange(fd, [&] { return real_posix_fallocate64(fd, offset, length); });
}
ssize_t copy_file_range(int in, off64_t *inOffset, int out, off64_t *outOffset, size_t n, unsigned flags)
{
    REAL(copy_file_range);
    return wholeChange(out, [&] { return real_copy_file_range(in, inOffset, out, outOffset, n, flags); });
}
ssize_t sendfile(int out, int in, off_t *offset, size_t n)
{
    REAL(sendfile);
    return wholeChange(out, [&] { return real_sendfile(out, in, offset, n); });
}
ssize_t sendfile64(int out, int in, off64_t *offset, size_t n)
{
    REAL(sendfile64);
    return wholeChange(out, [&] { return real_sendfile64(out, in, offset, n); });
}
int ioctl(int fd, unsigned long request, ...)
{
    REAL(ioctl);
    va_list ap;
    va_start(ap, request);
    void *arg = va_arg(ap, void *);
    va_end(ap);
    if (request == FICLONE || request == FICLONERANGE)
        return wholeChange(fd, [&] { return real_ioctl(fd, request, arg); });
    return real_ioctl(fd, request, arg);
}

int fsync(int fd)
{
    REAL(fsync);
    return syncThrough(fd, real_fsync);
}
int fdatasync(int fd)
{
    REAL(fdatasync);
    return syncThrough(fd, real_fdatasync);
}

int rename(const char *from, const char *to)
{
    REAL(rename);
    return renameThrough(AT_FDCWD, from, AT_FDCWD, to, [&] { return real_rename(from, to); });
}
int renameat(int fromDir, const char *from, int toDir, const char *to)
{
    REAL(renameat);
    return renameThrough(fromDir, from, toDir, to, [&] { return real_renameat(fromDir, from, toDir, to); });
}
int renameat2(int fromDir, const char *from, int toDir, const char *to, unsigned flags)
{
    REAL(renameat2);
    if (flags & RENAME_EXCHANGE) {
        errno = EINVAL;   // the model knows no exchange; the callers fall back to a rename
        return -1;
    }
    return renameThrough(fromDir, from, toDir, to, [&] { return real_renameat2(fromDir, from, toDir, to, flags); });
}
int link(const char *from, const char *to)
{
    REAL(link);
    return linkThrough(AT_FDCWD, from, AT_FDCWD, to, 0, [&] { return real_link(from, to); });
}
int linkat(int fromDir, const char *from, int toDir, const char *to, int flags)
{
    REAL(linkat);
    return linkThrough(fromDir, from, toDir, to, flags, [&] { return real_linkat(fromDir, from, toDir, to, flags); });
}
int unlink(const char *path)
{
    REAL(unlink);
    return removeThrough(AT_FDCWD, path, false, [&] { return real_unlink(path); });
}
int unlinkat(int dirfd, const char *path, int flags)
{
    REAL(unlinkat);
    return removeThrough(dirfd, path, flags & AT_REMOVEDIR, [&] { return real_unlinkat(dirfd, path, flags); });
}
int rmdir(const char *path)
{
    REAL(rmdir);
    return removeThrough(AT_FDCWD, path, true, [&] { return real_rmdir(path); });
}
int remove(const char *path)
{
    REAL(unlink);
    REAL(rmdir);
    return removeThrough(AT_FDCWD, path, false, [&] {
        const int r = real_unlink(path);
        return r == 0 || errno != EISDIR ? r : real_rmdir(path);
    });
}
int mkdir(const char *path, mode_t mode)
{
    REAL(mkdir);
    return mkdirThrough(AT_FDCWD, path, [&] { return real_mkdir(path, mode); });
}
int mkdirat(int dirfd, const char *path, mode_t mode)
{
    REAL(mkdirat);
    return mkdirThrough(dirfd, path, [&] { return real_mkdirat(dirfd, path, mode); });
}

} // extern "C"
