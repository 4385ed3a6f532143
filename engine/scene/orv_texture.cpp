/*
 * Holds one texture's renderer record and, between a decode and the next upload, a pending decoded
 * picture. loadFromFile, loadFromMemory and takeImage fill that picture through freshPicture;
 * apply hands it with the record to the renderer's createTexture and then frees it. The filter,
 * wrap and mipmap setters only write into the record, so they count for the next upload. release
 * destroys the GL texture and any pending picture, and the destructor first takes the node off the
 * texture manager's list.
 */
#include "scene/orv_texture.h"

#include <cstring>

#include "core/orv_log.h"
#include "core/orv_memory_allocator.h"
#include "core/orv_string.h"
#include "render/orv_image.h"
#include "render/orv_image_loader.h"
#include "render/orv_renderer.h"
#include "render/orv_texture_data.h"
#include "scene/orv_texture_mgr.h"

OrvTexture::OrvTexture() : pending(nullptr), textureData(nullptr), users(0), listedName(nullptr) {
    addKind(ORV_KIND_TEXTURE);
    textureData = ORV_NEW OrvTextureData;
    if (textureData == nullptr) {
        OrvLog::getInstance()->write(
            OrvLog::WARNING, "OrvTexture::OrvTexture(): node [%d] has no texture data.", getId());
    }
    // Runs after the record is allocated so that it gets its defaults; the flags are set even when
    // the allocation failed.
    reset();
    setDefaultName("texture");
}

OrvTexture::~OrvTexture() {
    // A texture destroyed by other hands than the manager's must not stay
    // listed there.
    OrvTextureMgr::forget(this);
    // The qualified call runs this class's release rather than an override, and it runs before the
    // record is deleted because destroyTexture is given that record.
    OrvTexture::release();
    if (textureData != nullptr) {
        ORV_DELETE(textureData);
        textureData = nullptr;
    }
    if (listedName != nullptr) {
        ORV_DELETE_ARRAY(listedName);
        listedName = nullptr;
    }
}

bool OrvTexture::setListedName(const char* name) {
    if (listedName != nullptr) {
        ORV_DELETE_ARRAY(listedName);
    }
    // name must not be null, since strlen reads it.
    const size_t length = strlen(name);
    listedName = ORV_NEW char[length + 1];
    if (listedName == nullptr) {
        return false;
    }
    // length + 1 copies the terminating NUL as well.
    memcpy(listedName, name, length + 1);
    return true;
}

void OrvTexture::setName(const char* newName) {
    OrvSceneNode::setName(newName);
    if (newName != nullptr && textureData != nullptr) {
        // The record's name is a fixed-size field, so a long name such as a file path is cut to
        // fit there; the listed name keeps it whole.
        orvCopyBounded(textureData->name, sizeof(textureData->name), newName);
    }
}

void OrvTexture::reset() {
    if (textureData != nullptr) {
        // The GL handle and size survive setDefaults, so resetting an uploaded texture keeps its
        // GL texture; PARAMS_CHANGED marks the settings as changed.
        const uint32_t name = textureData->glName;
        const int32_t width = textureData->width;
        const int32_t height = textureData->height;
        textureData->setDefaults();
        textureData->glName = name;
        textureData->width = width;
        textureData->height = height;
    }
    setFlag(ORV_FLAG_INITIALISED, 1);
    setFlag(ORV_FLAG_PARAMS_CHANGED, 1);
}

void OrvTexture::release() {
    OrvRenderer* renderer = OrvRenderer::getInstance();
    if (renderer != nullptr && textureData != nullptr) {
        renderer->destroyTexture(textureData);
    }
    if (pending != nullptr) {
        pending->release();
        ORV_DELETE(pending);
        pending = nullptr;
    }
}

void OrvTexture::apply() {
    OrvRenderer* renderer = OrvRenderer::getInstance();
    if (pending == nullptr || renderer == nullptr || textureData == nullptr) {
        return;
    }
    // The picture is freed and PARAMS_CHANGED cleared whatever createTexture does with it.
    renderer->createTexture(textureData, pending);
    pending->release();
    ORV_DELETE(pending);
    pending = nullptr;
    setFlag(ORV_FLAG_PARAMS_CHANGED, 0);
}

OrvImage* OrvTexture::freshPicture() {
    if (pending == nullptr) {
        // An existing pending picture is reused, so a second load before apply decodes into the
        // same record.
        pending = ORV_NEW OrvImage();
    }
    return pending;
}

int OrvTexture::keepDecoded(int result) {
    // Any nonzero loader result counts as failure and drops the pending picture; the uploaded GL
    // texture is untouched.
    if (result != 0 && pending != nullptr) {
        ORV_DELETE(pending);
        pending = nullptr;
    }
    return result;
}

int OrvTexture::loadFromFile(const char* path) {
    OrvImage* picture = freshPicture();
    if (picture == nullptr) {
        return OrvImageLoader::loadFile(path, nullptr);
    }
    return keepDecoded(OrvImageLoader::loadFile(path, picture));
}

int OrvTexture::loadFromMemory(const void* data, size_t size) {
    OrvImage* picture = freshPicture();
    if (picture == nullptr) {
        return OrvImageLoader::loadMemory(data, size, getName(), nullptr);
    }
    return keepDecoded(OrvImageLoader::loadMemory(data, size, getName(), picture));
}

int OrvTexture::takeImage(OrvImage* image) {
    // A null or empty image is refused before freshPicture can allocate anything.
    if (image == nullptr || image->isEmpty() || freshPicture() == nullptr) {
        return -1;
    }
    // The old pixels are released before the struct copy overwrites them, and the source is reset
    // to empty so the pixels have one owner.
    pending->release();
    *pending = *image;
    *image = OrvImage{};
    return 0;
}

void OrvTexture::setFilters(int minFilter, int magFilter) {
    if (textureData != nullptr) {
        textureData->minFilter = minFilter;
        textureData->magFilter = magFilter;
    }
}

void OrvTexture::setWrap(int wrapS, int wrapT) {
    if (textureData != nullptr) {
        textureData->wrapS = wrapS;
        textureData->wrapT = wrapT;
    }
}

void OrvTexture::setMipmaps(int on) {
    if (textureData != nullptr) {
        // For example setMipmaps(5) stores 1.
        textureData->mipmaps = on != 0 ? 1 : 0;
    }
}

bool OrvTexture::isUploaded() const {
    // A glName of 0 means the renderer has not created a texture for this record.
    return textureData != nullptr && textureData->glName != 0;
}
