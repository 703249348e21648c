#pragma once
// Hands and seats for the Teen Patti table tests, written as text: "AS KH QD"
// is the ace of spades, the king of hearts and the queen of diamonds (ranks
// 2-9, T, J, Q, K, A; suits S, H, D, C).
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/engine.h"
#include "game/teenpatti/CardsManage.h"

namespace teenpatti_test {

using TeenPatti::CardType;
using TeenPatti::PlayerMode;
using TeenPatti::UserSpecificarion;

inline TeenPatti::CardsPtr card(const std::string& code) {
    if (code.size() != 2) throw std::invalid_argument("card code " + code);
    static const std::string ranks = "23456789TJQKA";
    const auto rank = ranks.find(code[0]);
    if (rank == std::string::npos) throw std::invalid_argument("card code " + code);
    auto c = std::make_shared<TeenPatti::Cards>();
    c->cardvalue = code[0] == 'A' ? 35 : static_cast<int>(rank) + 2;
    switch (code[1]) {
    case 'S': c->cardtype = CardType::Spades; break;
    case 'H': c->cardtype = CardType::Heart; break;
    case 'D': c->cardtype = CardType::Diamond; break;
    case 'C': c->cardtype = CardType::Club; break;
    default: throw std::invalid_argument("card code " + code);
    }
    // The index the deck gives the card: diamonds, hearts, spades, clubs.
    static const std::string suitOrder = "DHSC";
    c->cardindex = static_cast<int>(suitOrder.find(code[1]) * 13 + rank);
    return c;
}

inline std::vector<TeenPatti::CardsPtr> hand(const std::string& codes) {
    std::istringstream in(codes);
    std::vector<TeenPatti::CardsPtr> out;
    for (std::string code; in >> code;) out.push_back(card(code));
    return out;
}

inline TeenPatti::PlayerPtr seat(int id, const std::string& codes, bool occupied = true,
                                 PlayerMode mode = PlayerMode::Blind) {
    auto p = std::make_shared<TeenPatti::Player>();
    p->PlayerID = id;
    p->PlayerStatus = occupied;
    p->Mode = mode;
    p->Cards = hand(codes);
    return p;
}

inline std::string values(const TeenPatti::Player& p) {
    std::string out;
    for (const auto& c : p.Cards) out += (out.empty() ? "" : " ") + std::to_string(c->cardvalue);
    return out;
}

// An engine with one table component on a plain object.
struct TableTest : ::testing::Test {
    engine::Engine engine{engine::EngineOptions{{720, 1280}, 7}};
    TeenPatti::CardsManage& table = engine.createObject("CardsManage").addComponent<TeenPatti::CardsManage>();
};

} // namespace teenpatti_test
