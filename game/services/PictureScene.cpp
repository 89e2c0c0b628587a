#include "services/PictureScene.h"

#include "engine/base/Log.h"
#include "engine/scene/Node.h"

void PictureScene::capturePhotoToSave() {
    // The scene layer this object is part of: it is reset, drawn and polls.
    auto* layer = dynamic_cast<engine::Node*>(static_cast<PhotoCaptureScene*>(this));
    if (layer == nullptr) {
        engine::log::warning("photo-save", "a picture scene that is no node cannot capture");
        return;
    }
    photoSave.capture(layer, picture());
}
