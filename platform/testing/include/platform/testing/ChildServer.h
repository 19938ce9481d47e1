#pragma once

#include <string>
#include <vector>

#include <sys/types.h>

namespace platform::testing {

// A server a test runs as a child process of its own (an X server, a session
// bus): it ends with the object, or with the test process when that ends
// first (a crash or a time limit), so none outlives its test. The server
// tells on descriptor 3 one line once it takes connections (its display
// number, its address); its own output goes nowhere.
class ChildServer {
public:
    // The program's path on $PATH; empty when it is not installed.
    static std::string findOnPath(const std::string& program);

    // Starts `program` (a path) with `arguments` and waits for its line, at
    // most `limitMilliseconds`; without a line the server is ended again.
    ChildServer(const std::string& program, const std::vector<std::string>& arguments, int limitMilliseconds);
    ~ChildServer();
    ChildServer(const ChildServer&) = delete;
    ChildServer& operator=(const ChildServer&) = delete;

    bool isRunning() const { return m_process > 0; }
    // The line it told, without its line end; empty when it did not start.
    const std::string& line() const { return m_line; }

    // Ends the server (SIGTERM) and waits for it.
    void stop();

private:
    pid_t m_process = -1;
    std::string m_line;
};

}  // namespace platform::testing
