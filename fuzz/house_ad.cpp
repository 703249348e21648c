// The house-advertisement document reader (the JSON fill of ADROOT) on
// arbitrary text: it fills the record or refuses with a message, and a
// refusal leaves the record as it was.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "engine/json.h"
#include "game/services/CustomAD.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    ADROOT root;
    root.message = "untouched";
    std::string error;
    if (engine::jsonFill(text, root, &error, {.maxBytes = CustomAD::MaxDocumentBytes})) {
        if (!error.empty()) std::abort();
        if (root.data) (void)root.data->size();
    } else {
        if (error.empty() || root.message != "untouched" || root.data) std::abort();
    }
    return 0;
}
