// Filled-in values for a type, as a person integrating with a service wants to
// see them: every member assigned, one item per array, placeholders for text.
// Nesting stops at a depth, so self-referring types end.
#pragma once

#include "soap/InvokableRegistry.h"
#include "soap/Remotable.h"

#include <vector>

namespace soap {

// A value of the type; complex objects get every member assigned down to depth
// levels of nesting (deeper objects stay absent, deeper arrays empty).
Value sampleValue(const TypeInfo& type, int depth = 2);
std::unique_ptr<Remotable> sampleObject(const TypeInfo& cls, int depth = 2);
// One sample argument per parameter of the operation.
std::vector<Value> sampleArguments(const MethodDecl& method, int depth = 2);

} // namespace soap
