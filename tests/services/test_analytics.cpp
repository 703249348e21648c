// The analytics facade and the recording client.
#include <sqlite3.h>

#include <filesystem>

#include "game/services/Analytics.h"
#include "platform/online_analytics.h"
#include "services_fixture.h"

#include "support/temp_dir.h"

namespace {

using services_test::ServicesTest;
using Params = std::vector<std::pair<std::string, std::string>>;

TEST(AnalyticsValueText, EveryValueIsSentAsText) {
    // Numbers take their short form: 2.0 loses its fraction and 0.1 is not spelled out to the
    // digits of its binary value. An empty text stays empty.
    const std::vector<std::pair<AnalyticsValue, std::string>> cases{
        {std::string("AI"), "AI"}, {3, "3"}, {-12, "-12"}, {1.5, "1.5"}, {0.1, "0.1"}, {2.0, "2"}, {std::string(), ""}};
    for (const auto& [value, text] : cases) EXPECT_EQ(Analytics::ValueText(value), text);
}

TEST_F(ServicesTest, EventsKeepTheCallersOrderAndOnlyAnEnabledFacadeRecords) {
    Analytics::LogEventIfEnabled("Before"); // no component yet: nothing happens
    // Adding the component publishes it through Insatnce, which the direct calls below need; the
    // IfEnabled forms can be called without one.
    auto& analytics = engine.createObject("Analytics").addComponent<Analytics>();
    ASSERT_EQ(Analytics::Insatnce.get(), &analytics);
    Analytics::Insatnce->LogEventWithData("Game_Select", {{"Type", std::string("Multiplayer")}, {"No_Of_Player", 3}});
    Analytics::Insatnce->LogEvent("Open_Multiplayer");
    Analytics::LogEventWithDataIfEnabled("Game_Finish", {});
    // Disabling the component clears Insatnce, so the event sent afterwards is dropped.
    analytics.setEnabled(false);
    EXPECT_FALSE(Analytics::Insatnce);
    Analytics::LogEventIfEnabled("After");

    const std::vector<platform::AnalyticsRecord> expected{
        {"Game_Select", Params{{"Type", "Multiplayer"}, {"No_Of_Player", "3"}}},
        {"Open_Multiplayer", {}},
        {"Game_Finish", {}},
    };
    // Compares the complete list, which also proves that "Before" and "After" left no record. The
    // number 3 arrives as text and the parameters keep the order of the call.
    EXPECT_EQ(platform::recordedAnalyticsEvents(), expected);
}

TEST_F(ServicesTest, EventsAreStoredInTheDataFolder) {
    const testsupport::TempDir dir("zandri-analytics");
    // The folder has to be configured before the first event, or that event would not be stored
    // there.
    useDataDir(dir.path());
    platform::online::analytics::logEvent("Game_Finish", {{"Game_Type", "AI"}, {"No_Of_Player", "2"}});
    platform::online::analytics::logEvent("Open_Multiplayer");

    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open((dir.path() / platform::online::analytics::databaseFileName).string().c_str(), &db),
              SQLITE_OK);
    sqlite3_stmt* stmt = nullptr;
    // The left join keeps events without parameters. Their joined text would be NULL, which
    // sqlite3_column_text returns as a null pointer, so COALESCE makes it an empty string and the
    // second row reads "Open_Multiplayer:".
    ASSERT_EQ(
        sqlite3_prepare_v2(db,
                           "SELECT e.name, COALESCE(group_concat(p.name || '=' || p.value, ','), '') FROM events e "
                           "LEFT JOIN (SELECT * FROM params ORDER BY position) p ON p.event_id = e.id "
                           "GROUP BY e.id ORDER BY e.id",
                           -1, &stmt, nullptr),
        SQLITE_OK);
    std::vector<std::string> rows;
    // The column pointers are valid only until the next step, so each row is copied into a string
    // first.
    while (sqlite3_step(stmt) == SQLITE_ROW)
        rows.push_back(std::string(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0))) + ":" +
                       reinterpret_cast<const char*>(sqlite3_column_text(stmt, 1)));
    // Finalized before closing, because sqlite3_close refuses to close a connection that still has
    // open statements.
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    EXPECT_EQ(rows, (std::vector<std::string>{"Game_Finish:Game_Type=AI,No_Of_Player=2", "Open_Multiplayer:"}));
}

} // namespace
