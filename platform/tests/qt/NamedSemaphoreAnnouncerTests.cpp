/*
 * Checks that announcing raises a named POSIX semaphore that another opener can read, and that a
 * name that cannot be opened leaves the announcer harmlessly closed. The fixture's name holds the
 * process id, so test processes running side by side do not share a semaphore.
 */
#include "platform/qt/NamedSemaphoreAnnouncer.h"

#include <string>

#include <fcntl.h>
#include <gtest/gtest.h>
#include <semaphore.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using platform::qt::NamedSemaphoreAnnouncer;

class NamedSemaphore : public ::testing::Test {
protected:
    // A named semaphore outlives its users until it is unlinked.
    void TearDown() override { ::sem_unlink(m_name.c_str()); }
    std::string m_name = "/lumivaneTest" + std::to_string(::getpid());
};

// Announcements add up for an observer on the value 1 it is created with; the
// semaphore is the user's alone.
TEST_F(NamedSemaphore, AnnouncementsReachAnObserverOfTheUserAlone) {
    {
        NamedSemaphoreAnnouncer announcer(m_name);
        ASSERT_TRUE(announcer.isOpen());
        announcer.announce();
        announcer.announce();
    }
    struct stat file {};
    // On Linux, glibc keeps a named semaphore as a file in /dev/shm, with "sem." in place of the
    // leading slash.
    ASSERT_EQ(::stat(("/dev/shm/sem." + m_name.substr(1)).c_str(), &file), 0);
    EXPECT_EQ(file.st_mode & 0777, 0600u);

    sem_t* observer = ::sem_open(m_name.c_str(), 0);
    ASSERT_NE(observer, SEM_FAILED);
    int value = -1;
    ::sem_getvalue(observer, &value);
    // Created at 1 and announced twice: 1 + 2 = 3.
    EXPECT_EQ(value, 3);
    ::sem_close(observer);
}

TEST_F(NamedSemaphore, ASemaphoreThatCannotBeOpenedIsIgnored) {
    NamedSemaphoreAnnouncer announcer("/no/such/semaphore");
    EXPECT_FALSE(announcer.isOpen());
    announcer.announce();
}

}  // namespace
