// The bus error handler of the process and its table of guarded mappings. The handler runs in
// signal context: it only reads the slots, maps a zero page and sets a flag.
#include "platform/core/lost_pages.h"

#include <atomic>
#include <csignal>
#include <cstdint>
#include <mutex>
#include <sys/mman.h>
#include <unistd.h>

namespace omra::pages {

namespace {

constexpr int kSlots = 256;
// A `start` of 0 marks a free slot and 1 a slot being claimed; any other value is the first
// guarded address. `end` lies one past the last guarded byte. `lost` stays set until the slot is
// claimed again.
struct Slot
{
    std::atomic<uintptr_t> start{0};
    std::atomic<uintptr_t> end{0};
    std::atomic<bool> lost{false};
};
Slot g_slots[kSlots];
struct sigaction g_previous {};

void onBusError(int sig, siginfo_t *info, void *context)
{
    const uintptr_t at = reinterpret_cast<uintptr_t>(info->si_addr);
    for (Slot &s : g_slots) {
        const uintptr_t start = s.start.load(std::memory_order_acquire);
        if (start && at >= start && at < s.end.load(std::memory_order_acquire)) {
            const uintptr_t page = uintptr_t(::sysconf(_SC_PAGESIZE));
            // Rounds down to the start of the page, as MAP_FIXED needs an aligned address: with
            // pages of 4096 bytes, 0x7005123 becomes 0x7005000.
            void *p = reinterpret_cast<void *>(at & ~(page - 1));
            if (::mmap(p, page, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED, -1, 0) != MAP_FAILED) {
                s.lost.store(true, std::memory_order_release);
                // Returning repeats the interrupted read, which now finds zeros. Only this page
                // was replaced; the next missing one raises its own signal.
                return;
            }
        }
    }
    // Not ours: as it would have been without this handler.
    if (g_previous.sa_flags & SA_SIGINFO) {
        g_previous.sa_sigaction(sig, info, context);
        return;
    }
    // SIG_DFL and SIG_IGN are markers, not functions that can be called.
    if (g_previous.sa_handler != SIG_DFL && g_previous.sa_handler != SIG_IGN) {
        g_previous.sa_handler(sig);
        return;
    }
    ::signal(sig, SIG_DFL);
    ::raise(sig);
}

} // namespace

int guard(void *p, size_t length)
{
    static std::once_flag installed;
    static bool ok = false;
    // Runs once per process; if the installation fails it is not tried again, and each later guard
    // returns -1.
    std::call_once(installed, [] {
        struct sigaction sa {};
        sa.sa_sigaction = onBusError;
        // SA_SIGINFO supplies the faulting address. SA_NODEFER leaves the signal unblocked inside
        // the handler, so the raise at its end acts at once.
        sa.sa_flags = SA_SIGINFO | SA_NODEFER;
        sigemptyset(&sa.sa_mask);
        ok = ::sigaction(SIGBUS, &sa, &g_previous) == 0;
    });
    if (!ok)
        return -1;
    for (int i = 0; i < kSlots; ++i) {
        uintptr_t expected = 0;
        // The exchange from 0 to 1 lets only one thread claim the slot.
        if (g_slots[i].start.compare_exchange_strong(expected, uintptr_t(1))) {
            g_slots[i].lost.store(false, std::memory_order_release);
            g_slots[i].end.store(uintptr_t(p) + length, std::memory_order_release);
            // Stored last, so a handler that sees this address also sees the matching `end` and
            // the cleared flag.
            g_slots[i].start.store(uintptr_t(p), std::memory_order_release);
            return i;
        }
    }
    return -1;
}

void unguard(int slot)
{
    // `start` is cleared last because that frees the slot; in the other order, this store could
    // wipe the `end` of a new owner.
    g_slots[slot].end.store(0, std::memory_order_release);
    g_slots[slot].start.store(0, std::memory_order_release);
}

// The flag lives in a static table, so the pointer stays valid after unguard, but by then it may
// speak for another mapping.
const std::atomic<bool> *lostFlag(int slot) { return &g_slots[slot].lost; }

} // namespace omra::pages
