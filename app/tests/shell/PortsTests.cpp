/*
 * Checks how the members of a record of ports are audited: missingPorts walks the list that a
 * record's visitPorts hands out and returns the names of the required members that are empty. The
 * records here are made up for the tests, and filled() gives a complete one from which each case
 * removes a single member. The last test uses audit, which keeps its findings in a store shared by
 * the process.
 */
#include "shell/Ports.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

using app::ports::missingPorts;

// Nested in Outer, where an empty count is reported under the path "inner.count".
struct Inner {
    std::function<int()> count;
    app::ports::Optional<void()> notify;  // may stay empty

    template <class Visit>
    void visitPorts(Visit&& visit) const {
        visit("count", count);
        visit("notify", notify);
    }
};

// Holds one member of each kind that the walk has to judge: function, pointer, shared pointer,
// container, optional, text, plain number and nested record.
struct Outer {
    std::function<bool()> query;
    app::ports::Optional<bool()> gate;
    int* center = nullptr;
    std::shared_ptr<int> hub;
    std::vector<std::string> names;
    std::optional<int> table;
    std::string text;
    int plain = 0;  // not a port: never reported
    Inner inner;
    Inner completedByTheReceiver;

    template <class Visit>
    void visitPorts(Visit&& visit) const {
        visit("query", query);
        visit("gate", gate);
        visit("center", center);
        visit("hub", hub);
        visit("names", names);
        visit("table", table);
        visit("text", text);
        visit("plain", plain);
        visit("inner", inner);
        // filled() leaves this record's count empty and is still expected to lack nothing, so the
        // wrapper is what keeps its empty members out of the report.
        visit("completedByTheReceiver", app::ports::handedOn(completedByTheReceiver));
    }
};

// A record that forgets one of its members in its list.
struct Forgetful {
    std::function<void()> listed;
    std::function<void()> forgotten;

    template <class Visit>
    void visitPorts(Visit&& visit) const {
        visit("listed", listed);
    }
};

// Leaves gate, inner.notify and completedByTheReceiver empty on purpose, so a clean result also
// proves that these are not demanded. The static value gives center an address that outlives the
// returned record.
Outer filled() {
    static int value = 0;
    Outer record;
    record.query = [] { return true; };
    record.center = &value;
    record.hub = std::make_shared<int>(1);
    record.names = {"one"};
    record.table = 3;
    record.text = "text";
    record.inner.count = [] { return 1; };
    return record;
}

TEST(Ports, AFilledRecordLacksNothingAndOptionalPortsMayStayEmpty) {
    EXPECT_TRUE(missingPorts(filled()).empty());
}

TEST(Ports, EachEmptyRequiredMemberIsNamedWithItsPath) {
    struct Case {
        const char* name;
        void (*empty)(Outer&);
    };
    const Case cases[] = {
        {"query", [](Outer& record) { record.query = nullptr; }},
        {"center", [](Outer& record) { record.center = nullptr; }},
        {"hub", [](Outer& record) { record.hub.reset(); }},
        {"names", [](Outer& record) { record.names.clear(); }},
        {"table", [](Outer& record) { record.table.reset(); }},
        {"text", [](Outer& record) { record.text.clear(); }},
        {"inner.count", [](Outer& record) { record.inner.count = nullptr; }},
    };
    for (const Case& c : cases) {
        // A new filled record for each case, so the comparison with a list of one name also shows
        // that no other member is reported.
        Outer record = filled();
        c.empty(record);
        EXPECT_EQ(missingPorts(record), std::vector<std::string>{c.name});
    }
}

TEST(Ports, AMemberLeftOutOfTheListIsReported) {
    Forgetful record;
    record.listed = [] {};
    record.forgotten = [] {};
    // Both members are set, so neither is missing by itself. The finding comes from the list
    // alone: two members less one visited leaves 1.
    EXPECT_EQ(missingPorts(record), std::vector<std::string>{"(1 members not listed)"});
}

TEST(Ports, TheAuditKeepsEveryRecordAndItsEmptyPorts) {
    Outer record = filled();
    record.query = nullptr;
    app::ports::audit("TestRecord", record);
    app::ports::audit("FilledRecord", filled());
    const auto records = app::ports::auditedRecords();
    // The tests look for single names and do not compare whole lists, so records audited elsewhere
    // in the process do no harm.
    EXPECT_NE(std::find(records.begin(), records.end(), "TestRecord"), records.end());
    EXPECT_NE(std::find(records.begin(), records.end(), "FilledRecord"), records.end());
    const auto missing = app::ports::auditedMissingPorts();
    EXPECT_NE(std::find(missing.begin(), missing.end(), "TestRecord.query"), missing.end());
    // The trailing dot limits the match to ports of this record: "FilledRecord.query" would count,
    // the bare record name would not.
    EXPECT_EQ(std::count_if(missing.begin(), missing.end(),
                            [](const std::string& name) { return name.starts_with("FilledRecord."); }),
              0);
}

}  // namespace
