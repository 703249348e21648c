#pragma once
// A component that writes every hook it receives to a shared journal, so tests
// can compare whole call orders against a table.
#include <string>
#include <vector>

#include "engine/engine.h"

namespace enginetest {

using Journal = std::vector<std::string>;

class Recorder : public engine::Component {
    ENGINE_COMPONENT(Recorder)
public:
    Recorder() = default;
    Recorder(Journal* j, std::string label) : journal(j), label(std::move(label)) {}

    Journal* journal = nullptr;
    std::string label;
    bool recordTicks = false;

protected:
    void put(const char* hook) {
        if (journal) journal->push_back(label + "." + hook);
    }
    void onCreate() override { put("create"); }
    void onEnable() override { put("enable"); }
    void onDisable() override { put("disable"); }
    void onStart() override { put("start"); }
    void onUpdate() override {
        if (recordTicks) put("update");
    }
    void onLateUpdate() override {
        if (recordTicks) put("late");
    }
    void onDestroy() override { put("destroy"); }
};

} // namespace enginetest
