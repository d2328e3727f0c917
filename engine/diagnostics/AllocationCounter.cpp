// Counts every heap allocation made through operator new: all global forms are replaced and
// forward to malloc / aligned_alloc, the deletes to free. Counting costs a thread-local increment,
// one relaxed atomic add and a look at the caller's address per allocation (and a short walk up the
// stack when the caller is the standard library); switched off, a look at one flag.
#include "engine/diagnostics/AllocationCounter.hpp"

#if defined(__SANITIZE_ADDRESS__)
#define ROOTWARD_ALLOCATIONS_NOT_COUNTED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ROOTWARD_ALLOCATIONS_NOT_COUNTED 1
#endif
#endif
#if defined(__EMSCRIPTEN__)
#define ROOTWARD_ALLOCATIONS_NOT_COUNTED 1
#endif

#ifdef ROOTWARD_ALLOCATIONS_NOT_COUNTED

namespace engine {
bool AllocationsCounted() { return false; }
void CountAllocations(bool) {}
std::uint64_t AllocationCount() { return 0; }
std::uint64_t ThreadAllocationCount() { return 0; }
std::uint64_t ThreadLibraryAllocationCount() { return 0; }
}  // namespace engine

#else

#include <execinfo.h>
#include <link.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <new>

namespace {
std::atomic<bool> counting{true};
std::atomic<std::uint64_t> allocations{0};
thread_local std::uint64_t threadAllocations = 0;
thread_local std::uint64_t threadLibraryAllocations = 0;

/// Where code lives: the program itself, the C++ standard library, or another library. An
/// allocation is the program's when the program called operator new, or called the standard
/// library that did (a string growing); it is a library's when that library called either (a GL
/// driver's shader compiler, the audio library).
enum class Code { Program, StandardLibrary, Other };
struct CodeRange {
    std::uintptr_t begin = 0;
    std::uintptr_t end = 0;
    Code code = Code::Other;
};
constexpr int kMaxRanges = 8;
CodeRange knownCode[kMaxRanges];
int knownRanges = 0;  // 0 until the ranges are known: then every allocation counts as the program's
constexpr int kMaxFramesLookedAt = 12;

int AddCode(dl_phdr_info* info, std::size_t, void*) {
    const char* name = info->dlpi_name;
    const bool program = name == nullptr || name[0] == '\0';  // the first entry is the executable
    if (!program && std::strstr(name, "libstdc++") == nullptr) return 0;
    for (int i = 0; i < info->dlpi_phnum && knownRanges < kMaxRanges; ++i) {
        const ElfW(Phdr)& segment = info->dlpi_phdr[i];
        if (segment.p_type != PT_LOAD || !(segment.p_flags & PF_X)) continue;
        const std::uintptr_t begin = info->dlpi_addr + segment.p_vaddr;
        knownCode[knownRanges++] = {begin, begin + segment.p_memsz, program ? Code::Program : Code::StandardLibrary};
    }
    return 0;
}

/// Found before main, while only the program and the libraries it was linked with are loaded.
[[maybe_unused]] const bool kRangesFound = (dl_iterate_phdr(AddCode, nullptr), true);

Code CodeAt(const void* address) {
    const auto at = reinterpret_cast<std::uintptr_t>(address);
    for (int i = 0; i < knownRanges; ++i)
        if (at >= knownCode[i].begin && at < knownCode[i].end) return knownCode[i].code;
    return Code::Other;
}

thread_local bool lookingUp = false;

bool FromLibrary(const void* caller) {
    if (knownRanges == 0) return false;
    const Code code = CodeAt(caller);
    if (code != Code::StandardLibrary) return code == Code::Other;
    // The standard library allocated: whoever called it decides. The stack holds this counter's
    // own frames, then the standard library's, then that caller.
    if (lookingUp) return false;
    lookingUp = true;
    void* frames[kMaxFramesLookedAt];
    const int count = backtrace(frames, kMaxFramesLookedAt);
    lookingUp = false;
    bool inStandardLibrary = false;
    for (int i = 0; i < count; ++i) {
        const Code at = CodeAt(frames[i]);
        if (at == Code::StandardLibrary)
            inStandardLibrary = true;
        else if (inStandardLibrary)
            return at == Code::Other;
    }
    return false;
}

void Count(const void* caller) {
    if (!counting.load(std::memory_order_relaxed)) return;
    ++threadAllocations;
    if (FromLibrary(caller)) ++threadLibraryAllocations;
    allocations.fetch_add(1, std::memory_order_relaxed);
}

void* Allocate(std::size_t size, const void* caller) {
    Count(caller);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}

void* AllocateAligned(std::size_t size, std::align_val_t alignment, const void* caller) {
    Count(caller);
    const std::size_t align = static_cast<std::size_t>(alignment);
    const std::size_t rounded = (size + align - 1) / align * align;  // aligned_alloc wants a multiple
    if (void* p = std::aligned_alloc(align, rounded ? rounded : align)) return p;
    throw std::bad_alloc();
}
}  // namespace

namespace engine {
bool AllocationsCounted() { return counting.load(std::memory_order_relaxed); }
void CountAllocations(bool on) { counting.store(on, std::memory_order_relaxed); }
std::uint64_t AllocationCount() { return allocations.load(std::memory_order_relaxed); }
std::uint64_t ThreadAllocationCount() { return threadAllocations; }
std::uint64_t ThreadLibraryAllocationCount() { return threadLibraryAllocations; }
}  // namespace engine

#define ROOTWARD_CALLER __builtin_return_address(0)

void* operator new(std::size_t size) { return Allocate(size, ROOTWARD_CALLER); }
void* operator new[](std::size_t size) { return Allocate(size, ROOTWARD_CALLER); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return Allocate(size, ROOTWARD_CALLER);
    } catch (...) {
        return nullptr;
    }
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return Allocate(size, ROOTWARD_CALLER);
    } catch (...) {
        return nullptr;
    }
}
void* operator new(std::size_t size, std::align_val_t alignment) {
    return AllocateAligned(size, alignment, ROOTWARD_CALLER);
}
void* operator new[](std::size_t size, std::align_val_t alignment) {
    return AllocateAligned(size, alignment, ROOTWARD_CALLER);
}

void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }

#endif
