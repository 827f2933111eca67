// The Linux shared library seen as a host sees it: loaded with dlopen, every
// declared name bound with dlsym, the representative calls made through it.
#if !defined(_WIN32)
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "abi/representative_calls.h"
#include "binding/shared_library.h"

namespace {

// Opens the built library by path and resolves its exports through symbol lookups, first checking
// the declared names and then running the shared call set on the bound pointers. The fixture opens
// the library anew for each of its tests, while the lifecycle test manages its own handle because
// it must watch what unloading leaves behind.
const char* const kExportNames[] = {
#define TL_EXPORT_NAME(name) name,
#include "export_names.inc"
#undef TL_EXPORT_NAME
};

class SharedLibrary : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        library_ = binding::SharedLibrary::open(TRADELIB_SHARED_LIBRARY, error);
        // A fatal failure here makes the framework skip the test body, so the tests can use
        // library_ without a null check.
        ASSERT_NE(library_, nullptr) << error;
    }
    std::unique_ptr<binding::SharedLibrary> library_;
};

TEST_F(SharedLibrary, BindsEveryDeclaredFunctionByItsPlainName) {
    for (const char* name : kExportNames) {
        if (std::strchr(name, '@') != nullptr) continue;  // decorated names exist on Windows only
        EXPECT_NE(library_->symbol(name), nullptr) << name;
    }
}

TEST_F(SharedLibrary, RepresentativeCallsGiveTheExpectedResults) {
    loadcheck::Api api;
    const auto unbound = api.bind([&](const char* name) { return library_->symbol(name); });
    // The streamed front() is evaluated only when the assertion fails, so it is not called on an
    // empty list.
    ASSERT_TRUE(unbound.empty()) << unbound.front();
    for (const std::string& failure : loadcheck::runRepresentativeCalls(api)) ADD_FAILURE() << failure;
}

TEST(SharedLibraryLifecycle, LoadingAndUnloadingLeavesNoFileBehind) {
    namespace fs = std::filesystem;
    const fs::path previous = fs::current_path();
    const fs::path scratch = fs::temp_directory_path() / ("tradelib-load-" + std::to_string(getpid()));
    fs::create_directories(scratch);
    // logInit gets a relative name below, so a log file it created would land in this directory.
    fs::current_path(scratch);
    std::vector<std::string> unbound;
    {
        std::string error;
        const std::unique_ptr<binding::SharedLibrary> library = binding::SharedLibrary::open(TRADELIB_SHARED_LIBRARY, error);
        ASSERT_NE(library, nullptr) << error;
        decltype(&::logInit) logInit = nullptr;
        binding::bindExport(logInit, "logInit", [&](const char* name) { return library->symbol(name); }, unbound);
        ASSERT_TRUE(unbound.empty());
        EXPECT_NE(logInit("tradelib.log"), 0);
    }  // unloaded here
    fs::current_path(previous);
    // Checked after the block has unloaded the library, so files removed during unloading do not
    // count.
    EXPECT_TRUE(fs::is_empty(scratch));
    fs::remove_all(scratch);
}

}  // namespace
#endif
