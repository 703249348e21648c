#pragma once
// A driver session on string streams over a headless host with its own data
// folder and a fixed seed: feed it lines, read back one answer per line.
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "app/AppHost.h"
#include "app/driver/Driver.h"
#include "app/driver/DriverSession.h"
#include "app/driver/MatchState.h"
#include "support/temp_dir.h"

namespace drivertest {

using nlohmann::json;

class DriverTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The match options live for the whole process; every case starts
        // from the single-player default.
        app::driver::setMatchOptions(2, true, false);
        host_ = makeHost();
        session_ = std::make_unique<app::driver::Session>(*host_);
    }
    void TearDown() override {
        session_.reset();
        host_.reset();
    }

    std::unique_ptr<app::AppHost> makeHost() {
        app::AppOptions options;
        options.dataDir = dataDir_;
        options.seed = 11;
        options.driver = true;
        return std::make_unique<app::AppHost>(options, app::AppHost::Mode::Headless);
    }

    // One command through the session; the answer must be an object with a
    // boolean `ok`.
    json send(const json& command) { return sendLine(command.dump()); }
    json sendLine(const std::string& line) {
        json answer = session_->handle(line);
        EXPECT_TRUE(answer.is_object() && answer.contains("ok") && answer["ok"].is_boolean()) << line;
        return answer;
    }
    // The same, and the command must succeed.
    json must(const json& command) {
        json answer = send(command);
        EXPECT_EQ(answer.value("ok", false), true) << command.dump() << " -> " << answer.dump();
        return answer;
    }

    // The data folder does not exist when a case starts; the host creates it
    // inside a private temporary folder that goes away with the fixture.
    testsupport::TempDir temp_{"zandri-driver-test"};
    std::filesystem::path dataDir_ = temp_.path() / "data";
    std::unique_ptr<app::AppHost> host_;
    std::unique_ptr<app::driver::Session> session_;
};

// Every line of `input` through runDriver; the answers, one per output line.
inline std::vector<json> runLines(app::AppHost& host, const std::string& input, int* exitCode = nullptr) {
    std::istringstream in(input);
    std::ostringstream out;
    const int code = app::runDriver(host, in, out);
    if (exitCode) *exitCode = code;
    std::vector<json> answers;
    std::istringstream lines(out.str());
    for (std::string line; std::getline(lines, line);) answers.push_back(json::parse(line));
    return answers;
}

} // namespace drivertest
