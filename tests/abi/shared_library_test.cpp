// The Linux shared library seen as a host sees it: loaded with dlopen, every
// declared name bound with dlsym, the representative calls made through it.
#if !defined(_WIN32)
#include <dlfcn.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "abi/representative_calls.h"

namespace {

const char* const kExportNames[] = {
#define TL_EXPORT_NAME(name) name,
#include "export_names.inc"
#undef TL_EXPORT_NAME
};

class SharedLibrary : public ::testing::Test {
protected:
    void SetUp() override {
        handle_ = dlopen(TRADELIB_SHARED_LIBRARY, RTLD_NOW | RTLD_LOCAL);
        ASSERT_NE(handle_, nullptr) << dlerror();
    }
    void TearDown() override {
        if (handle_ != nullptr) dlclose(handle_);
    }
    void* handle_ = nullptr;
};

TEST_F(SharedLibrary, BindsEveryDeclaredFunctionByItsPlainName) {
    for (const char* name : kExportNames) {
        if (std::strchr(name, '@') != nullptr) continue;  // decorated names exist on Windows only
        EXPECT_NE(dlsym(handle_, name), nullptr) << name;
    }
}

TEST_F(SharedLibrary, RepresentativeCallsGiveTheExpectedResults) {
    loadcheck::Api api;
    const auto unbound = loadcheck::bindApi(api, [&](const char* name) { return dlsym(handle_, name); });
    ASSERT_TRUE(unbound.empty()) << unbound.front();
    for (const std::string& failure : loadcheck::runRepresentativeCalls(api)) ADD_FAILURE() << failure;
}

TEST(SharedLibraryLifecycle, LoadingAndUnloadingLeavesNoFileBehind) {
    namespace fs = std::filesystem;
    const fs::path previous = fs::current_path();
    const fs::path scratch = fs::temp_directory_path() / ("tradelib-load-" + std::to_string(getpid()));
    fs::create_directories(scratch);
    fs::current_path(scratch);
    void* handle = dlopen(TRADELIB_SHARED_LIBRARY, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(handle, nullptr) << dlerror();
    using LogInit = decltype(&::logInit);
    auto log = reinterpret_cast<LogInit>(dlsym(handle, "logInit"));
    ASSERT_NE(log, nullptr);
    EXPECT_NE(log("tradelib.log"), 0);
    dlclose(handle);
    fs::current_path(previous);
    EXPECT_TRUE(fs::is_empty(scratch));
    fs::remove_all(scratch);
}

}  // namespace
#endif
