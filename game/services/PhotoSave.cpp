#include "services/PhotoSave.h"

#include "app/Globals.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/HostBridge.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Node.h"

using namespace engine;

namespace {

constexpr const char* kTag = "photo-save";

void switchTouchesOn() { Director::getInstance().getEventDispatcher().setEnabled(true); }

// The picture before this one must not be what the host gets if this one
// is never written. A folder in its place is not ours to remove.
void removeOldPicture() {
    FileUtils& files = FileUtils::instance();
    const std::string path = files.getWritablePath() + PhotoSave::kFileName;
    if (files.isDirectoryExist(path) || !files.isFileExist(path)) {
        return;
    }
    if (!files.removeFile(path)) {
        log::warning(kTag, "the previous picture could not be removed");
    }
}

}  // namespace

PhotoSave::PhotoSave() : PhotoSave(Options{}) {}

PhotoSave::PhotoSave(Options options) : options_(options), self_(std::make_shared<PhotoSave*>(this)) {}

PhotoSave::~PhotoSave() {
    *self_ = nullptr;
    // A saver that goes before its scene takes its callbacks with it.
    if (scene_ != nullptr) {
        stopPoll();
        scene_->unschedule(kGalleryKey);
    }
}

bool PhotoSave::capture(Node* scene, const Picture& picture) {
    if (scene == nullptr || picture.reference == nullptr) {
        return false;
    }
    // The banner squeeze would distort the picture; it comes back with the
    // next banner re-application.
    scene->setScale(1.0f, 1.0f);

    TextureCache::instance().removeAllTextures();
    TextureCache::instance().removeUnusedTextures();

    Director& director = Director::getInstance();
    const Size points = director.getWinSize();
    const Size pixels = director.getFrameSize();
    Node* reference = picture.reference;
    const Size box = reference->getBoundingBox().size;
    const int width = static_cast<int>(box.width);
    const int height = static_cast<int>(box.height);
    if (width <= 0 || height <= 0) {
        log::warning(kTag, "the picture's reference node has no size");
        return false;
    }
    RenderTexture* target =
        RenderTexture::create(width, height, Texture2D::PixelFormat::RGBA8888, options_.depthStencil);
    if (target == nullptr) {
        log::warning(kTag, "no render target for the picture");
        return false;
    }

    // A new picture replaces whatever the last one still had to do.
    if (scene_ != nullptr) {
        stopPoll();
        scene_->unschedule(kGalleryKey);
    }
    scene_ = scene;
    const std::uint64_t serial = ++captureSerial_;
    removeOldPicture();

    target->setAutoDraw(false);
    target->setKeepMatrix(true);
    const Vec2 anchor = reference->getAnchorPoint();
    const Vec2 lowerLeft = reference->getPosition() - Vec2(anchor.x * box.width, anchor.y * box.height);
    target->setVirtualViewport(lowerLeft, Rect({0, 0}, points), Rect({0, 0}, pixels));

    std::vector<Node*> hidden;
    for (Node* node : picture.hidden) {
        if (node != nullptr && node->isVisible()) {
            node->setVisible(false);
            hidden.push_back(node);
        }
    }
    target->beginWithClear(1, 1, 1, 1);
    for (Node* node : picture.drawn) {
        if (node != nullptr) {
            target->visitNode(node);
        }
    }
    target->end();
    for (Node* node : picture.shownAgain.value_or(hidden)) {
        if (node != nullptr) {
            node->setVisible(true);
        }
    }

    filePending_ = true;
    if (options_.pollStart == PollStart::AtCapture) {
        startPoll();
    }
    std::weak_ptr<PhotoSave*> weak = self_;
    const bool saving =
        target->saveToFile(kFileName, true, [weak, serial](RenderTexture*, const std::string&, bool written) {
            if (auto alive = weak.lock(); alive && *alive != nullptr) {
                (*alive)->onSaved(serial, written);
            }
        });
    if (!saving) {
        filePending_ = false;
        stopPoll();
    }
    return saving;
}

void PhotoSave::onSaved(std::uint64_t capture, bool written) {
    if (capture != captureSerial_) {
        return;  // a newer picture is on its way
    }
    filePending_ = false;
    if (!written) {
        // The engine has said why. The host would get no picture: the save
        // ends here as a refusal does.
        stopPoll();
        switchTouchesOn();
        return;
    }
    savedImagePath_ = FileUtils::instance().getWritablePath() + kFileName;
    if (options_.pollStart == PollStart::AfterSave) {
        startPoll();
    }
}

void PhotoSave::startPoll() {
    // Keyed: a second save restarts the poll instead of adding one.
    stopPoll();
    scene_->schedule([this](float) { isPermissionAccepted(); }, 1.0f, Node::REPEAT_FOREVER, 1.0f, kPollKey);
}

void PhotoSave::stopPoll() {
    if (scene_ != nullptr) {
        scene_->unschedule(kPollKey);
    }
}

bool PhotoSave::isPollRunning() const { return scene_ != nullptr && scene_->isScheduled(kPollKey); }

bool PhotoSave::isPermissionAccepted() {
    if (scene_ == nullptr) {
        return false;
    }
    HostBridge& host = HostBridge::instance();
    if (!host.hasMethod(AndroidJniPackage, "isPermissionGiven", "()Z")) {
        return false;
    }
    const bool given = host.callStaticBool(AndroidJniPackage, "isPermissionGiven", "()Z");
    const bool asksUntilGiven = options_.form == PollForm::ShareCapable && !shareRequested_;
    if (!given && asksUntilGiven) {
        return false;
    }
    // Started at the capture, the poll may hear the answer before the file
    // is written: it asks again rather than hand on no picture.
    if (given && filePending_) {
        return false;
    }
    stopPoll();
    if (!given) {
        switchTouchesOn();
        return false;
    }
    if (sharing()) {
        host.callStaticVoid(AndroidJniPackage, "Open_Share_Sheet", "()V");
        return true;
    }
    const std::string argument = "/" + savedImagePath_;
    scene_->scheduleOnce(
        [argument](float) {
            HostBridge::instance().callStaticVoid(AndroidJniPackage, "SaveImageToGallery", "(Ljava/lang/String;)V",
                                                  argument);
        },
        0.3f, kGalleryKey);
    return true;
}
