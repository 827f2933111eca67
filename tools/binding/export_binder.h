// Binding the library's exports by name, the way a terminal's import block
// binds them: one pointer a function, typed as the caller calls it, filled
// with the address the loaded library gives for the exported name. The
// replay, the load tests and the stand-in of the terminal each list the
// functions they call and bind them through here.
#ifndef TRADELIB_BINDING_EXPORT_BINDER_H
#define TRADELIB_BINDING_EXPORT_BINDER_H

#include <string>
#include <vector>

namespace binding {

// A function pointer of no particular type, as a resolver returns it.
using AnyFunction = void (*)();

// Points `pointer` at the export `name`, resolved by `resolve(name)`, which
// gives the export's address or null; a name that does not resolve is added
// to `missing` and leaves the pointer as it was.
template <typename Pointer, typename Resolve>
void bindExport(Pointer& pointer, const char* name, const Resolve& resolve, std::vector<std::string>& missing) {
    if (const AnyFunction address = resolve(name)) {
        pointer = reinterpret_cast<Pointer>(address);
    } else {
        missing.push_back(name);
    }
}

}  // namespace binding

// For a list macro X(name) of exports: a member pointer of the type the
// header declares for `name` (calling convention included) ...
#define TL_EXPORT_POINTER(name) decltype(&::name) name = nullptr;
// ... and its binding, where `api`, `resolve` and `missing` are in scope.
#define TL_BIND_EXPORT(name) ::binding::bindExport(api.name, #name, resolve, missing);

// A struct `Table` with a pointer for every export of the list macro `LIST`
// and `bind(resolve)`, which binds them all with `resolve(name)` (the
// export's address or null) and returns the names that could not be bound.
#define TL_EXPORT_TABLE(Table, LIST)                                           \
    struct Table {                                                             \
        LIST(TL_EXPORT_POINTER)                                                \
        template <typename Resolve>                                            \
        std::vector<std::string> bind(const Resolve& resolve) {                \
            std::vector<std::string> missing;                                  \
            Table& api = *this;                                                \
            LIST(TL_BIND_EXPORT)                                               \
            return missing;                                                    \
        }                                                                      \
    };

#endif
