/*
 * Keeps one process-wide list of shared textures, looked up by each texture's listed name.
 * getTexture and createTexture both go through makeListed, which registers the texture creator
 * with the node manager on first need, makes the node, stores its listed name and adds it to the
 * list. addUser and removeUser keep a per-texture count; destroy takes a texture off the list
 * before the node manager destroys it, and a texture's destructor also calls forget. terminate
 * destroys every listed texture, then unregisters and frees the creator.
 */
#include "scene/orv_texture_mgr.h"

#include <cstring>

#include "core/orv_log.h"
#include "core/orv_memory_allocator.h"
#include "scene/orv_scene_node_mgr.h"
#include "scene/orv_texture.h"
#include "scene/orv_texture_creator.h"

namespace {

OrvTextureMgr* g_instance = nullptr;

OrvTexture* textureOf(OrvLinkedListNode* entry) {
    return static_cast<OrvTexture*>(entry->data);
}

}  // namespace

OrvTextureMgr* OrvTextureMgr::getInstance() {
    if (g_instance == nullptr) {
        g_instance = ORV_NEW OrvTextureMgr();
        // The manager lives as long as the process; it is no leak.
        OrvMemoryAllocator::_track_heap_free(g_instance, nullptr, 0);
    }
    return g_instance;
}

void OrvTextureMgr::shutdown() {
    if (g_instance != nullptr) {
        g_instance->terminate();
    }
}

// Static and checked against the instance, so a texture's destructor never creates the manager.
void OrvTextureMgr::forget(OrvTexture* texture) {
    if (g_instance != nullptr) {
        g_instance->remove(texture);
    }
}

bool OrvTextureMgr::isListed(const OrvTexture* texture) {
    for (OrvLinkedListNode* n = first(0); n != nullptr; n = next()) {
        if (n->data == texture) {
            return true;
        }
    }
    return false;
}

bool OrvTextureMgr::ensureCreator() {
    OrvSceneNodeMgr* nodes = OrvSceneNodeMgr::getInstance();
    // A nonzero find means some creator for the texture type is registered, ours or another; the
    // one made here is kept for later calls.
    if (nodes->find(ORV_NODE_TEXTURE) != 0) {
        return true;
    }
    if (creator == nullptr) {
        creator = ORV_NEW OrvTextureCreator();
    }
    if (creator == nullptr) {
        return false;
    }
    nodes->registerCreator(creator);
    return nodes->find(ORV_NODE_TEXTURE) != 0;
}

OrvTexture* OrvTextureMgr::makeListed(const char* name) {
    if (!ensureCreator()) {
        return nullptr;
    }
    OrvSceneNodeMgr* nodes = OrvSceneNodeMgr::getInstance();
    OrvTexture* texture = static_cast<OrvTexture*>(nodes->createNode(ORV_NODE_TEXTURE, name));
    // The listed name is set before add, so no listed texture has a null name for findByName's
    // strcmp; on either failure the node is destroyed rather than kept unlisted.
    if (texture != nullptr && (!texture->setListedName(name) || add(texture) == 0)) {
        nodes->destroyNode(texture);
        return nullptr;
    }
    return texture;
}

OrvTexture* OrvTextureMgr::getTexture(const char* path) {
    if (path == nullptr) {
        return nullptr;
    }
    OrvTexture* texture = findByName(path);
    if (texture != nullptr) {
        return texture;
    }
    texture = makeListed(path);
    // A failed load destroys and unlists the texture, so a later call with the same path tries the
    // file again.
    if (texture != nullptr && texture->loadFromFile(path) != 0) {
        destroy(texture);
        return nullptr;
    }
    return texture;
}

OrvTexture* OrvTextureMgr::createTexture(const char* name) {
    // Unlike getTexture, an existing name is refused rather than returned.
    if (name == nullptr || findByName(name) != nullptr) {
        return nullptr;
    }
    return makeListed(name);
}

OrvTexture* OrvTextureMgr::findByName(const char* name) {
    if (name == nullptr) {
        return nullptr;
    }
    for (OrvLinkedListNode* n = first(0); n != nullptr; n = next()) {
        // Compares the whole listed name, not the node's cut-down name.
        if (strcmp(textureOf(n)->getListedName(), name) == 0) {
            return textureOf(n);
        }
    }
    return nullptr;
}

void OrvTextureMgr::addUser(OrvTexture* texture) {
    if (texture != nullptr && isListed(texture)) {
        texture->setUserCount(texture->getUserCount() + 1);
    }
}

void OrvTextureMgr::removeUser(OrvTexture* texture) {
    if (texture == nullptr || !isListed(texture)) {
        return;
    }
    texture->setUserCount(texture->getUserCount() - 1);
    // A texture whose count was never raised, e.g. one from createTexture, is destroyed by its
    // first removeUser.
    if (texture->getUserCount() <= 0) {
        destroy(texture);
    }
}

void OrvTextureMgr::destroy(OrvTexture* texture) {
    // Unlisting first leaves the destructor's forget call nothing to find.
    remove(texture);
    OrvSceneNodeMgr::getInstance()->destroyNode(texture);
}

void OrvTextureMgr::destroyAllTextures() {
    while (getCount() > 0) {
        // Always the head, since destroy unlinks it; the loop ends when the list is empty.
        destroy(textureOf(first(0)));
    }
}

void OrvTextureMgr::terminate() {
    destroyAllTextures();
    if (creator != nullptr) {
        // Unregisters only when this manager made the creator.
        OrvSceneNodeMgr::getInstance()->unregisterCreator(ORV_NODE_TEXTURE);
        ORV_DELETE(creator);
        creator = nullptr;
    }
    OrvLog::getInstance()->write(OrvLog::DEBUG, "OrvTextureMgr::terminate(): ok.");
}
