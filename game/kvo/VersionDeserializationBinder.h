#pragma once
// The version-tolerant binder: objects written by any build of this program
// bind to the types of the running build, whatever version the stream
// records. A stored module name that begins with this program's simple module
// name is replaced by the running module's full name; any other module name is
// kept as stored. The type is then looked up by "typeName, moduleName" among
// the registered types only; anything else resolves to none.
#include <string>

#include "game/kvo/BinaryTypeRegistry.h"

namespace KVO {

class VersionDeserializationBinder : public SerializationBinder {
public:
    const BinaryTypeEntry* BindToType(const std::string& assemblyName, const std::string& typeName) override;
};

} // namespace KVO
