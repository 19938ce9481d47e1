#pragma once

#include <filesystem>
#include <optional>
#include <string>

// A program's one instance where no session bus can say who runs: a lock on
// "<runtime folder>/lumivane/<name>.lock", held while the process lives. The
// runtime folder is $XDG_RUNTIME_DIR, or without a usable one a folder of this
// user's own under the temporary folder ("lumivane-<uid>"). A folder that is
// not this user's alone (another owner, or open to others) is not used.
namespace helpers::instance_lock {

enum class Claim {
    Held,           // this process holds the lock now
    HeldByAnother,  // another process holds it
    Unavailable     // no folder of this user's own for the lock
};

// The folder the locks lie in, made when missing; nothing, with the reason, when
// there is no folder of this user's alone.
std::optional<std::filesystem::path> lockFolder(std::string* why = nullptr);

// Takes the lock `name` without waiting. The process keeps it until release()
// or its end; a program it starts does not inherit it. A second claim of a lock
// it holds answers Held.
Claim claim(const std::string& name, std::string* why = nullptr);

// Gives the lock up; true when this process held it.
bool release(const std::string& name);

// Whether a process (this one included) holds the lock. Asks without taking
// it, so a check never keeps a starting program from its claim.
bool isHeld(const std::string& name);

}  // namespace helpers::instance_lock
