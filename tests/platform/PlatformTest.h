/*
 * Resets the process-wide services before and after each test, so that settings, queued calls and
 * stored values do not leak into the next one.
 */
#pragma once
// A fresh world of platform services for every test.

#include <gtest/gtest.h>

#include "TempDir.h"
#include "engine/base/Log.h"
#include "engine/base/MainThreadQueue.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/HostBridge.h"
#include "engine/platform/HttpClient.h"
#include "engine/platform/Preferences.h"
#include "engine/platform/UrlOpener.h"
#include "support/LogCapture.h"

namespace platform_test {

using testing_support::LogCapture;

class PlatformTest : public ::testing::Test {
protected:
    void SetUp() override { freshWorld(); }
    void TearDown() override { freshWorld(); }

    void freshWorld() {
        // The switch comes before clear(), so anything the old back-end had queued by then is
        // removed as well.
        engine::HttpClient::instance().useCanned();
        engine::MainThreadQueue::instance().clear();
        engine::Preferences::instance().useMemory();
        engine::FileUtils::instance().reset();
        engine::FileUtils::instance().setWritablePath(temp / "writable");
        engine::UrlOpener::instance().useRecording();
        engine::HostBridge::instance().clear();
        engine::log::resetOnce();
    }

    // Outlives TearDown(), which still points the writable path into it.
    TempDir temp;
    LogCapture log;
};

}  // namespace platform_test
