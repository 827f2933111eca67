// A critical error: the terminal stops the program and says why in the journal.
#ifndef MQL4RUN_STOP_H
#define MQL4RUN_STOP_H

#include <string>

namespace mql {

struct Stop {
    std::string reason;
    int error;
};

[[noreturn]] void arrayOutOfRange(const char16_t* array, int index, int size);
[[noreturn]] void stopProgram(const std::string& reason, int error);

// The function the program is in, for the journal's account of a stop.
class FunctionScope {
public:
    explicit FunctionScope(const char* name);
    ~FunctionScope();
    FunctionScope(const FunctionScope&) = delete;
    FunctionScope& operator=(const FunctionScope&) = delete;
    static const char* current();

private:
    const char* previous_;
};

#define MQL_FUNCTION(name) ::mql::FunctionScope mql_function_scope_(name)

}  // namespace mql

#endif
