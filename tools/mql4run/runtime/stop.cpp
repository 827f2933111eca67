#include "runtime/stop.h"

#include "runtime/constants.h"
#include "runtime/mql_string.h"

namespace mql {

namespace {
const char* g_function = nullptr;  // the program runs on one thread
}

FunctionScope::FunctionScope(const char* name) : previous_(g_function) { g_function = name; }
FunctionScope::~FunctionScope() { g_function = previous_; }
const char* FunctionScope::current() { return g_function; }

void stopProgram(const std::string& reason, int error) {
    const char* in = FunctionScope::current();
    throw Stop{reason + (in != nullptr ? std::string(" in function '") + in + "'" : std::string()), error};
}

void arrayOutOfRange(const char16_t* array, int index, int size) {
    stopProgram("array out of range: '" + string(array).utf8() + "[" + std::to_string(index) + "]' of " +
                    std::to_string(size) + " elements",
                ERR_ARRAY_INDEX_OUT_OF_RANGE);
}

}  // namespace mql
