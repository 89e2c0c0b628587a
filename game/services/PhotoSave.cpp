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
}

PhotoSave::PhotoSave() : self_(std::make_shared<PhotoSave*>(this)) {}

PhotoSave::~PhotoSave() { *self_ = nullptr; }

bool PhotoSave::capture(Node* scene, Node* reference, const std::vector<Node*>& pictureNodes, const Options& options) {
    if (scene == nullptr || reference == nullptr) {
        return false;
    }
    scene_ = scene;
    options_ = options;
    // The banner squeeze would distort the picture; it comes back with the
    // next banner re-application.
    scene->setScale(1.0f, 1.0f);

    TextureCache::instance().removeAllTextures();
    TextureCache::instance().removeUnusedTextures();

    Director& director = Director::getInstance();
    const Size points = director.getWinSize();
    const Size pixels = director.getFrameSize();
    const Size box = reference->getBoundingBox().size;
    const int width = static_cast<int>(box.width);
    const int height = static_cast<int>(box.height);
    if (width <= 0 || height <= 0) {
        log::warning(kTag, "the picture's reference node has no size");
        return false;
    }
    RenderTexture* target =
        RenderTexture::create(width, height, Texture2D::PixelFormat::RGBA8888, options.depthStencil);
    if (target == nullptr) {
        log::warning(kTag, "no render target for the picture");
        return false;
    }
    target->setAutoDraw(false);
    target->setKeepMatrix(true);
    const Vec2 anchor = reference->getAnchorPoint();
    const Vec2 lowerLeft = reference->getPosition() - Vec2(anchor.x * box.width, anchor.y * box.height);
    target->setVirtualViewport(lowerLeft, Rect({0, 0}, points), Rect({0, 0}, pixels));

    std::vector<Node*> hidden;
    for (Node* node : options.hiddenDuringCapture) {
        if (node != nullptr && node->isVisible()) {
            node->setVisible(false);
            hidden.push_back(node);
        }
    }
    target->beginWithClear(1, 1, 1, 1);
    for (Node* node : pictureNodes) {
        target->visitNode(node);
    }
    target->end();
    for (Node* node : options.shownAfterCapture.value_or(hidden)) {
        if (node != nullptr) {
            node->setVisible(true);
        }
    }

    std::weak_ptr<PhotoSave*> weak = self_;
    filePending_ = true;
    if (options.pollStart == PollStart::AtCapture) {
        startPoll();
    }
    const bool saving = target->saveToFile(kFileName, true, [weak](RenderTexture*, const std::string&, bool written) {
        if (auto alive = weak.lock(); alive && *alive != nullptr) {
            (*alive)->onSaved(written);
        }
    });
    if (!saving) {
        filePending_ = false;
        scene_->unschedule(kPollKey);
    }
    return saving;
}

bool PhotoSave::capture(Node* scene, Node* reference, const std::vector<Node*>& pictureNodes) {
    return capture(scene, reference, pictureNodes, Options{});
}

void PhotoSave::onSaved(bool written) {
    filePending_ = false;
    if (!written) {
        // The engine has said why. The gallery would get no picture, or the
        // one before: the save ends here as a refusal does.
        scene_->unschedule(kPollKey);
        Director::getInstance().getEventDispatcher().setEnabled(true);
        return;
    }
    savedImagePath_ = FileUtils::instance().getWritablePath() + kFileName;
    if (options_.pollStart == PollStart::AfterSave) {
        startPoll();
    }
}

void PhotoSave::startPoll() {
    // Keyed: a second save restarts the poll instead of adding one.
    scene_->unschedule(kPollKey);
    scene_->schedule([this](float) { isPermissionAccepted(); }, 1.0f, Node::REPEAT_FOREVER, 1.0f, kPollKey);
}

bool PhotoSave::isPollRunning() const { return scene_ != nullptr && scene_->isScheduled(kPollKey); }

void PhotoSave::isPermissionAccepted() {
    HostBridge& host = HostBridge::instance();
    if (!host.hasMethod(AndroidJniPackage, "isPermissionGiven", "()Z")) {
        return;
    }
    const bool given = host.callStaticBool(AndroidJniPackage, "isPermissionGiven", "()Z");
    if (!given && options_.pollMode == PollMode::RepeatUntilGiven) {
        return;
    }
    // Started at the capture, the poll may answer before the file is
    // written: it asks again rather than hand on no picture.
    if (given && filePending_) {
        return;
    }
    scene_->unschedule(kPollKey);
    if (!given) {
        Director::getInstance().getEventDispatcher().setEnabled(true);
        return;
    }
    finish();
}

void PhotoSave::finish() {
    if (options_.ending == Ending::ShareSheet) {
        HostBridge::instance().callStaticVoid(AndroidJniPackage, "Open_Share_Sheet", "()V");
        return;
    }
    const std::string argument = "/" + savedImagePath_;
    scene_->scheduleOnce(
        [argument](float) {
            HostBridge::instance().callStaticVoid(AndroidJniPackage, "SaveImageToGallery", "(Ljava/lang/String;)V",
                                                  argument);
        },
        0.3f, kGalleryKey);
}
