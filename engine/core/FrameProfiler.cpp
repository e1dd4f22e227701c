/*
 * Adds up wall time and call counts in one growing list, where an entry's index is its identity.
 * Phase callers get their index up front and pass it back, while hooks and steps find theirs
 * through a map and create the entry on first use. Entries are not removed, so indexes stay valid
 * across a Reset.
 */
#include "engine/core/FrameProfiler.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

namespace sky {

void FrameProfiler::Reset() {
    frames_ = 0;
    for (Entry& e : entries_) {
        e.seconds = 0;
        e.calls = 0;
    }
}

int FrameProfiler::PhaseEntry(const std::string& label) {
    entries_.push_back({Kind::PhaseCallback, label});
    return static_cast<int>(entries_.size()) - 1;
}

void FrameProfiler::Add(std::size_t entry, Clock::duration d) {
    Entry& e = entries_[entry];
    e.seconds += std::chrono::duration<double>(d).count();
    ++e.calls;
}

// An index outside the list, such as -1, is ignored.
void FrameProfiler::AddPhase(int entry, Clock::duration d) {
    if (entry >= 0 && static_cast<std::size_t>(entry) < entries_.size()) Add(static_cast<std::size_t>(entry), d);
}

void FrameProfiler::AddHook(const std::type_info& type, Hook hook, Clock::duration d) {
    auto [it, added] = hookEntries_.try_emplace(std::type_index(type));
    // try_emplace zero-fills the array, and 0 is a valid entry index, so a new class needs -1 in
    // all three slots.
    if (added) it->second = {-1, -1, -1};
    int& slot = it->second[static_cast<int>(hook)];
    if (slot < 0) {
        static const char* const names[3] = {".FixedUpdate", ".Update", ".LateUpdate"};
        entries_.push_back({Kind::Hook, ClassName(type) + names[static_cast<int>(hook)], std::type_index(type)});
        slot = static_cast<int>(entries_.size()) - 1;
    }
    Add(static_cast<std::size_t>(slot), d);
}

void FrameProfiler::AddStep(const char* label, Clock::duration d) {
    auto [it, added] = stepEntries_.try_emplace(label, entries_.size());
    if (added) entries_.push_back({Kind::EngineStep, label});
    Add(it->second, d);
}

std::string FrameProfiler::ClassName(const std::type_info& type) {
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                                     std::free);
    std::string name = status == 0 && demangled ? demangled.get() : type.name();
    // Drop the namespaces of the class itself (not those inside template arguments).
    const std::size_t open = name.find('<');
    // For "sky::Pool<sky::Bot>" the backward search starts at the '<', finds the "::" at 3 and
    // leaves "Pool<sky::Bot>"; with no '<' it covers the whole name.
    const std::size_t colons = name.rfind("::", open);
    if (colons != std::string::npos) name.erase(0, colons + 2);
    return name;
}

}  // namespace sky
