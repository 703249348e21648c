/*
 * Resolves a stored type through one registry lookup, after bringing this program's own module
 * name up to date.
 */
#include "game/kvo/VersionDeserializationBinder.h"

#include <string_view>

namespace KVO {

const BinaryTypeEntry* VersionDeserializationBinder::BindToType(const std::string& assemblyName,
                                                                const std::string& typeName) {
    const std::string_view running = ThisModule::FullName;
    // Keeps the text before the first comma; without a comma, find returns npos and the whole name
    // is used.
    const std::string_view simpleName = running.substr(0, running.find(','));
    const std::string_view module = std::string_view(assemblyName).starts_with(simpleName)
                                        ? running
                                        : std::string_view(assemblyName);
    return BinaryTypeRegistry::find(BinaryTypeRegistry::qualifiedName(typeName, module));
}

} // namespace KVO
