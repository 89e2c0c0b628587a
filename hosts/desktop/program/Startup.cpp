#include "program/Startup.h"

#include <memory>

#include "activity/HostPreferencesFile.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/director/RenderView.h"
#include "engine/platform/Application.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/Preferences.h"
#include "services/MoreAppsConfig.h"
#ifdef DOVETIDE_JAVA_HOST
#include "java/JavaHost.h"
#endif

namespace host {
namespace {

#ifdef DOVETIDE_JAVA_HOST
// One VM a process: the stand-in stays for every start.
std::unique_ptr<JavaHost>& javaHost() {
    static std::unique_ptr<JavaHost> host;
    return host;
}
#endif

// The remote activity for the plan (nullptr: the table), or false with the reason.
bool prepareJavaHost(const StartupPlan& plan, RemoteActivity*& remote, std::string* error) {
    remote = nullptr;
    if (!plan.javaHost) {
        return true;
    }
#ifdef DOVETIDE_JAVA_HOST
    if (!javaHost()) {
        javaHost() = JavaHost::start(DOVETIDE_STANDIN_CLASSES, error);
        if (!javaHost()) {
            return false;
        }
    }
    javaHost()->sharePreferences();
    remote = javaHost().get();
    return true;
#else
    *error = "--java-host: this build has no JDK";
    return false;
#endif
}

}  // namespace

std::vector<std::string> javaHostComplaints() {
#ifdef DOVETIDE_JAVA_HOST
    if (javaHost()) {
        return javaHost()->takeComplaints();
    }
#endif
    return {};
}

bool startGame(const StartupPlan& plan, HostActivity& activity, std::string* error) {
    auto& files = engine::FileUtils::instance();
    files.setWritablePath(plan.writable);
    auto& prefs = engine::Preferences::instance();
    if (plan.memoryPreferences) {
        prefs.useMemory();
    } else {
        prefs.useFile(files.getWritablePath() + "preferences.json");
    }
    RemoteActivity* remote = nullptr;
    if (!prepareJavaHost(plan, remote, error)) {
        return false;
    }
    // A refused file is treated as the game treats a corrupt preferences
    // file: read as empty, with one warning, and the launch goes on.
    if (std::string why; !plan.hostPrefs.empty() && !loadHostPreferences(plan.hostPrefs, &why)) {
        engine::log::warning("host", "host preferences ignored: " + why);
    }
    if (!files.isDirectoryExist(plan.assets)) {
        engine::log::warning("host", "asset folder " + plan.assets + " is missing: pictures show placeholders");
    }
    // The asset folder is the package's root: the sub-folders the game adds
    // to the search paths at launch ("Mohanthal", "Colorpages") lie in it.
    if (!plan.assets.empty()) {
        files.setDefaultResourceRoot(plan.assets);
    }
    files.setSearchPaths({""});
    engine::AudioEngine::instance().setPathResolver(
        [](const std::string& name) { return engine::FileUtils::instance().fullPathForFilename(name); });
    activity.install(plan.host, remote);
    if (!plan.probeUrl.empty()) {
        MoreAppsConfig::current().probeUrl = plan.probeUrl;
    }

    applicationStartHook();
    engine::Application* app = engine::Application::getInstance();
    if (app == nullptr) {
        *error = "the game's start hook made no application";
        return false;
    }
    app->initGLContextAttrs();
    engine::Application::setViewFactory(plan.makeView);
    engine::RenderView* view = engine::Application::createView("Dovetide");
    if (view == nullptr && plan.viewRequired) {
        *error = "no window with an OpenGL ES 2.0 context could be made";
        return false;
    }
    if (view != nullptr) {
        engine::Director::getInstance().setRenderView(view);
    }
    if (!app->applicationDidFinishLaunching()) {
        *error = "the game did not launch";
        return false;
    }
    return true;
}

}  // namespace host
