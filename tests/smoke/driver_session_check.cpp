// Runs a driver session file against the real program and checks the answers.
//
//     driver_session_check ZANDRI SESSION.jsonl DATA_DIR
//
// The program is started as `ZANDRI --driver --data-dir DATA_DIR` plus the
// arguments of the file's `args` line; DATA_DIR is emptied first. The session
// file holds one JSON object a line (blank lines and lines starting with '#'
// are skipped):
//
//   {"args": ["--seed", "5"]}                  extra program arguments
//   {"send": COMMAND,                          a command, then checks on its answer
//    "expect": {"/match/currentTurn": 0, "/ok": true, "/match/timer": {"type": "number"}},
//    "save": {"card": "/objects/1/id",         remember answer values by name
//             "cell": {"from": "/match/cells", "where": {"/cardIndex": -1}, "take": "/id"}},
//    "repeat": {"max": 40, "between": COMMAND}} send again (running `between` first)
//                                              until the checks hold, at most max times
//
// Steps may also be
//
//   {"loop": "name", "max": 60} ... {"end": "name"}   run the steps between
//                                              again until a `break` holds
//   {"break": {"send": COMMAND, "expect": {...}}}      leave the loop when the
//                                              checks on this answer hold
//   "expectAny": [{...}, {...}]                one of these check sets must hold
//
// "$name" as a whole text stands for a remembered value; "${name}" inside a
// text (or a check's pointer) is replaced by it. A check is a value (equal), or an object of
// predicates: eq, ne, gt, ge, lt, le (numbers), type (null, boolean, number,
// string, array, object), len, minLen (arrays and texts), has (an array
// element or object key), exists (false: the pointer must not resolve).
// Every answer must be a single JSON line with a boolean "ok"; commands
// without an explicit "/ok" check must succeed. At the end the program's input
// is closed and it must exit with code 0.
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace {

using nlohmann::json;

class Program {
public:
    explicit Program(const std::vector<std::string>& argv) {
        int toChild[2], fromChild[2];
        if (pipe(toChild) != 0 || pipe(fromChild) != 0) throw std::runtime_error("pipe failed");
        pid_ = fork();
        if (pid_ < 0) throw std::runtime_error("fork failed");
        if (pid_ == 0) {
            dup2(toChild[0], 0);
            dup2(fromChild[1], 1);
            close(toChild[0]), close(toChild[1]), close(fromChild[0]), close(fromChild[1]);
            std::vector<char*> args;
            for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
            args.push_back(nullptr);
            execv(args[0], args.data());
            std::perror("execv");
            _exit(127);
        }
        close(toChild[0]), close(fromChild[1]);
        in_ = fdopen(toChild[1], "w");
        out_ = fdopen(fromChild[0], "r");
    }
    ~Program() {
        closeInput();
        if (out_) std::fclose(out_);
        if (pid_ > 0 && !waited_) waitForExit();
    }

    // Sends one line and reads one line back; nothing when the program ended.
    std::optional<std::string> ask(const std::string& line) {
        if (!in_) return std::nullopt;
        std::fputs((line + "\n").c_str(), in_);
        std::fflush(in_);
        return readLine();
    }
    std::optional<std::string> readLine() {
        std::string line;
        for (int c; (c = std::fgetc(out_)) != EOF;) {
            if (c == '\n') return line;
            line.push_back(static_cast<char>(c));
        }
        if (!line.empty()) return line;
        return std::nullopt;
    }
    void closeInput() {
        if (in_) std::fclose(in_);
        in_ = nullptr;
    }
    int waitForExit() {
        int status = 0;
        waitpid(pid_, &status, 0);
        waited_ = true;
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }

private:
    pid_t pid_ = -1;
    bool waited_ = false;
    FILE* in_ = nullptr;
    FILE* out_ = nullptr;
};

std::map<std::string, json> saved;

json substitute(const json& v) {
    if (v.is_string()) {
        std::string s = v.get<std::string>();
        if (s.size() > 1 && s[0] == '$' && s[1] != '{') {
            auto it = saved.find(s.substr(1));
            if (it == saved.end()) throw std::runtime_error("nothing saved as " + s);
            return it->second;
        }
        for (std::size_t at; (at = s.find("${")) != std::string::npos;) {
            const std::size_t end = s.find('}', at);
            if (end == std::string::npos) throw std::runtime_error("unclosed ${ in " + s);
            auto it = saved.find(s.substr(at + 2, end - at - 2));
            if (it == saved.end()) throw std::runtime_error("nothing saved as " + s.substr(at, end - at + 1));
            s.replace(at, end - at + 1, it->second.is_string() ? it->second.get<std::string>() : it->second.dump());
        }
        return s;
    }
    if (v.is_array()) {
        json out = json::array();
        for (const json& item : v) out.push_back(substitute(item));
        return out;
    }
    if (v.is_object()) {
        // Keys are substituted too: checks name answer fields by pointer.
        json out = json::object();
        for (const auto& [key, item] : v.items()) out[substitute(json(key)).get<std::string>()] = substitute(item);
        return out;
    }
    return v;
}

const json* lookup(const json& doc, const std::string& pointer) {
    try {
        const json::json_pointer p(pointer);
        return doc.contains(p) ? &doc.at(p) : nullptr;
    } catch (const json::exception&) {
        return nullptr;
    }
}

bool isPredicate(const json& check) {
    static const std::vector<std::string> names = {"eq",   "ne",  "gt",     "ge",  "lt",    "le",
                                                   "type", "len", "minLen", "has", "exists"};
    if (!check.is_object() || check.empty()) return false;
    for (const auto& [key, _] : check.items())
        if (std::find(names.begin(), names.end(), key) == names.end()) return false;
    return true;
}

// An empty text when `value` passes `check`, else what failed.
std::string verify(const json* value, const json& check) {
    if (!isPredicate(check)) {
        if (value && *value == check) return {};
        return "expected " + check.dump() + ", found " + (value ? value->dump() : "nothing");
    }
    if (check.contains("exists") && !check["exists"].get<bool>())
        return value ? "expected nothing, found " + value->dump() : "";
    if (!value) return "expected a value, found nothing";
    const json& v = *value;
    for (const auto& [key, arg] : check.items()) {
        const auto number = [&] { return v.is_number() && arg.is_number(); };
        bool ok = true;
        if (key == "eq") ok = v == arg;
        else if (key == "ne") ok = v != arg;
        else if (key == "gt") ok = number() && v.get<double>() > arg.get<double>();
        else if (key == "ge") ok = number() && v.get<double>() >= arg.get<double>();
        else if (key == "lt") ok = number() && v.get<double>() < arg.get<double>();
        else if (key == "le") ok = number() && v.get<double>() <= arg.get<double>();
        else if (key == "type")
            ok = std::string(v.type_name()) == arg.get<std::string>() || (arg == "number" && v.is_number());
        else if (key == "len") ok = (v.is_array() || v.is_string()) && v.size() == arg.get<std::size_t>();
        else if (key == "minLen") ok = (v.is_array() || v.is_string()) && v.size() >= arg.get<std::size_t>();
        else if (key == "has")
            ok = v.is_array() ? std::find(v.begin(), v.end(), arg) != v.end()
                              : v.is_object() && arg.is_string() && v.contains(arg.get<std::string>());
        if (!ok) return "'" + key + "' " + arg.dump() + " fails for " + v.dump();
    }
    return {};
}

std::string verifyAll(const json& answer, const json& expect) {
    if (!expect.contains("/ok") && answer.value("ok", false) != true) return "the command failed: " + answer.dump();
    for (const auto& [pointer, check] : expect.items())
        if (std::string why = verify(lookup(answer, pointer), check); !why.empty()) return pointer + ": " + why;
    return {};
}

json savedValue(const json& answer, const json& source) {
    if (source.is_string()) {
        const json* v = lookup(answer, source.get<std::string>());
        if (!v) throw std::runtime_error("the answer has no " + source.get<std::string>());
        return *v;
    }
    const json* list = lookup(answer, source.at("from").get<std::string>());
    if (!list || !list->is_array()) throw std::runtime_error("the answer has no list at " + source.at("from").dump());
    const json where = source.value("where", json::object());
    for (const json& item : *list) {
        bool all = true;
        for (const auto& [pointer, check] : where.items()) all = all && verify(lookup(item, pointer), check).empty();
        if (!all) continue;
        const json* taken = lookup(item, source.value("take", ""));
        if (!taken) throw std::runtime_error("the chosen element has no " + source.value("take", ""));
        return *taken;
    }
    throw std::runtime_error("no element of " + source.at("from").dump() + " matches " + where.dump());
}

std::optional<json> converse(Program& program, const json& command) {
    const std::optional<std::string> line = program.ask(command.dump());
    if (!line) return std::nullopt;
    json answer = json::parse(*line, nullptr, false);
    if (answer.is_discarded() || !answer.is_object() || !answer.contains("ok") || !answer["ok"].is_boolean())
        throw std::runtime_error("not a JSON answer line: " + *line);
    return answer;
}

struct Step {
    json check;
    std::string where;
};

// Empty when the answer passes the step's checks: all of `expect`, and one of
// the sets in `expectAny` when it is given.
std::string checkStep(const json& answer, const json& check) {
    std::string why = verifyAll(answer, substitute(check.value("expect", json::object())));
    if (!why.empty() || !check.contains("expectAny")) return why;
    for (const json& alternative : check["expectAny"])
        if (verifyAll(answer, substitute(alternative)).empty()) return {};
    return "none of 'expectAny' holds";
}

// Sends the step's command (again, after `between`, while `repeat` allows)
// until its checks hold; returns the answer and whether they held.
std::pair<json, std::string> runCommand(Program& program, const Step& step) {
    const json& check = step.check;
    const int tries = check.contains("repeat") ? check["repeat"].value("max", 1) : 1;
    std::string why;
    json answer;
    for (int attempt = 0; attempt < tries; ++attempt) {
        if (attempt > 0 && check["repeat"].contains("between")) {
            const auto between = converse(program, substitute(check["repeat"]["between"]));
            if (!between || (*between)["ok"] != true) throw std::runtime_error(step.where + ": 'between' failed");
        }
        const auto reply = converse(program, substitute(check.at("send")));
        if (!reply) throw std::runtime_error(step.where + ": the program ended without answering");
        answer = *reply;
        why = checkStep(answer, check);
        if (why.empty()) break;
    }
    return {answer, why};
}

// Runs steps [from, to); true when a `break` step's checks held.
bool runSteps(Program& program, const std::vector<Step>& steps, std::size_t from, std::size_t to) {
    for (std::size_t i = from; i < to; ++i) {
        const Step& step = steps[i];
        if (step.check.contains("loop")) {
            std::size_t end = i + 1;
            for (int depth = 1; end < to; ++end) {
                depth += steps[end].check.contains("loop") ? 1 : steps[end].check.contains("end") ? -1 : 0;
                if (depth == 0) break;
            }
            if (end >= to) throw std::runtime_error(step.where + ": the loop has no 'end'");
            const int max = step.check.value("max", 1);
            bool left = false;
            for (int round = 0; round < max && !left; ++round) left = runSteps(program, steps, i + 1, end);
            if (!left)
                throw std::runtime_error(step.where + ": no 'break' ended the loop within " + std::to_string(max) +
                                         " rounds");
            std::cout << "ok    " << step.where << "  loop ended\n";
            i = end;
            continue;
        }
        if (step.check.contains("break")) {
            Step test{step.check["break"], step.where};
            if (runCommand(program, test).second.empty()) return true;
            continue;
        }
        const auto [answer, why] = runCommand(program, step);
        if (!why.empty())
            throw std::runtime_error(step.where + ": " + why + "\n  answer: " + answer.dump().substr(0, 2000));
        const json saves = step.check.value("save", json::object());
        for (const auto& [name, check] : saves.items()) saved[name] = savedValue(answer, check);
        std::cout << "ok    " << step.where << "  " << substitute(step.check.at("send")).dump().substr(0, 100) << '\n';
    }
    return false;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::cerr << "usage: driver_session_check ZANDRI SESSION.jsonl DATA_DIR\n";
        return 2;
    }
    std::vector<Step> steps;
    std::vector<std::string> args = {argv[1], "--driver", "--data-dir", argv[3]};
    std::ifstream file(argv[2]);
    if (!file) {
        std::cerr << "cannot read " << argv[2] << '\n';
        return 2;
    }
    int number = 0;
    for (std::string line; std::getline(file, line);) {
        ++number;
        if (line.find_first_not_of(" \t\r") == std::string::npos || line[line.find_first_not_of(" \t")] == '#')
            continue;
        json step = json::parse(line, nullptr, false);
        if (step.is_discarded() || !step.is_object()) {
            std::cerr << argv[2] << ":" << number << ": not a JSON object\n";
            return 2;
        }
        if (step.contains("args")) {
            for (const auto& a : step["args"]) args.push_back(a.get<std::string>());
            continue;
        }
        steps.push_back({std::move(step), std::string(argv[2]) + ":" + std::to_string(number)});
    }
    std::filesystem::remove_all(argv[3]);

    Program program(args);
    try {
        if (runSteps(program, steps, 0, steps.size())) throw std::runtime_error("a 'break' outside any loop held");
    } catch (const std::exception& e) {
        std::cout << "FAIL  " << e.what() << '\n';
        return 1;
    }
    program.closeInput();
    if (const auto extra = program.readLine()) {
        std::cout << "FAIL  the program wrote after the session: " << *extra << '\n';
        return 1;
    }
    const int code = program.waitForExit();
    std::cout << (code == 0 ? "ok    " : "FAIL  ") << "the program exited with code " << code << '\n';
    return code == 0 ? 0 : 1;
}
