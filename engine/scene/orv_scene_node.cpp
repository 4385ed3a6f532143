/*
 * Implements the node base: each node gets a unique id and the default name "node_<id>", and keeps
 * bounded copies of its name and tag. It keeps a flag array, and raising the normals-dirty or
 * materials-dirty flag bumps a process-wide counter. Class-code records are kept for kind tests,
 * and the children list is emptied or destroyed by walks down the subtree. Holders are kept as one
 * direct pointer plus a pointer map for the rest. releaseHolders tells each of them to forget the
 * node, while removeHolder calls made during that walk are ignored.
 */
#include "scene/orv_scene_node.h"

#include <cstdio>

#include "core/orv_memory_allocator.h"
#include "core/orv_string.h"
#include "scene/orv_node_holder.h"
#include "scene/orv_node_types.h"
#include "scene/orv_scene_node_mgr.h"

// addKind comes first so ORV_KIND_NODE heads the chain before any subclass code; the id is taken
// before the name, which embeds it (id 42 gives "node_42").
OrvSceneNode::OrvSceneNode() : flags{}, id(0), name{}, tag{} {
    addKind(ORV_KIND_NODE);
    id = static_cast<int32_t>(OrvMemoryAllocator::nextUniqueId());
    setDefaultName("node");
}

OrvSceneNode::~OrvSceneNode() {
    // Children are only unlinked, each told through leaveParent; deleting them is the node
    // manager's work.
    releaseChildren();
    for (OrvLinkedListNode* n = kinds.first(0); n != nullptr; n = kinds.next()) {
        OrvSceneNodeKind* kind = static_cast<OrvSceneNodeKind*>(n->data);
        ORV_DELETE(kind);
    }
    kinds.clear();
}

void OrvSceneNode::setName(const char* newName) {
    if (newName == nullptr) {
        return;
    }
    orvCopyBounded(name, sizeof(name), newName);
}

namespace {

uint32_t g_updateMarks = 0;

}  // namespace

// An index outside 0..12 stores nothing and is returned as it came.
int OrvSceneNode::setFlag(int index, int value) {
    if (index < 0 || index >= kFlagCount) {
        return index;
    }
    flags[index] = value;
    // Only a raise to nonzero counts, and clearing does not: setFlag(ORV_FLAG_NORMALS_DIRTY, 1)
    // twice adds 2. The unsigned counter wraps.
    if (value != 0 && (index == ORV_FLAG_NORMALS_DIRTY || index == ORV_FLAG_MATERIALS_DIRTY)) {
        ++g_updateMarks;
    }
    return index;
}

uint32_t OrvSceneNode::getUpdateMarks() {
    return g_updateMarks;
}

int OrvSceneNode::getFlag(int index) const {
    if (index < 0 || index >= kFlagCount) {
        return 0;
    }
    return flags[index];
}

void OrvSceneNode::setTag(const char* newTag) {
    if (newTag == nullptr) {
        return;
    }
    orvCopyBounded(tag, sizeof(tag), newTag);
}

int OrvSceneNode::isKindOf(int code) {
    for (OrvLinkedListNode* n = kinds.first(0); n != nullptr; n = kinds.next()) {
        if (static_cast<OrvSceneNodeKind*>(n->data)->code == code) {
            return 1;
        }
    }
    return 0;
}

void OrvSceneNode::detachAllChildren(OrvSceneNode* root) {
    OrvSceneNode* parent = root != nullptr ? root : this;
    for (OrvLinkedListNode* n = parent->children.getHead(); n != nullptr; n = n->next) {
        // A null child would stand for the parent itself and never end.
        if (n->data != nullptr) {
            // Recursing before releasing this parent's list empties the deepest lists first.
            detachAllChildren(static_cast<OrvSceneNode*>(n->data));
        }
    }
    parent->releaseChildren();
}

// Each child leaves the list before anything is done with it, so that no walk
// of the list sees it change.
void OrvSceneNode::destroyAllChildren(OrvSceneNode* root) {
    OrvSceneNode* parent = root != nullptr ? root : this;
    OrvSceneNodeMgr* manager = OrvSceneNodeMgr::getInstance();
    // Runs until the count reaches 0, so a null entry is taken off too and the loop still ends.
    while (parent->children.getCount() > 0) {
        OrvSceneNode* child = static_cast<OrvSceneNode*>(parent->children.removeAfter(nullptr));
        if (child != nullptr) {
            child->leaveParent();
            // The child's subtree goes before the child itself, so children are destroyed before
            // their parents.
            destroyAllChildren(child);
            manager->destroyNode(child);
        }
    }
}

void OrvSceneNode::releaseChildren() {
    while (children.getCount() > 0) {
        OrvSceneNode* child = static_cast<OrvSceneNode*>(children.removeAfter(nullptr));
        if (child != nullptr) {
            child->leaveParent();
        }
    }
}

int OrvSceneNode::addHolder(OrvNodeHolder* holder) {
    // A holder already recorded, whether direct or in the map, answers 1 and changes nothing.
    if (holder == nullptr || holder == soleHolder || moreHolders.find(holder, nullptr) == 1) {
        return 1;
    }
    if (soleHolder == nullptr) {
        soleHolder = holder;
        return 1;
    }
    // The map's answer is passed on: 0 when it could not take the entry.
    return moreHolders.set(holder, nullptr);
}

void OrvSceneNode::removeHolder(OrvNodeHolder* holder) {
    if (releasingHolders) {
        return;
    }
    if (holder == soleHolder) {
        soleHolder = nullptr;
        return;
    }
    moreHolders.remove(holder);
    // A node nobody holds keeps no block for its holders.
    if (moreHolders.getCount() == 0) {
        moreHolders.clear();
    }
}

void OrvSceneNode::releaseHolders() {
    // The holders are forgotten only after the walk, so each recorded holder gets one forgetNode
    // call.
    releasingHolders = true;
    if (soleHolder != nullptr) {
        soleHolder->forgetNode(this);
    }
    moreHolders.forEach([this](const void* holder, void*) {
        static_cast<OrvNodeHolder*>(const_cast<void*>(holder))->forgetNode(this);
    });
    soleHolder = nullptr;
    moreHolders.clear();
    releasingHolders = false;
}

void OrvSceneNode::tellHoldersOfChild(OrvSceneNode* child) {
    // The direct holder is told first, then those in the map.
    if (soleHolder != nullptr) {
        soleHolder->childAttached(this, child);
    }
    moreHolders.forEach([this, child](const void* holder, void*) {
        static_cast<OrvNodeHolder*>(const_cast<void*>(holder))->childAttached(this, child);
    });
}

int OrvSceneNode::getHolderCount() const {
    return (soleHolder != nullptr ? 1 : 0) + static_cast<int>(moreHolders.getCount());
}

void OrvSceneNode::addKind(int code) {
    OrvSceneNodeKind* kind = ORV_NEW OrvSceneNodeKind;
    // A failed allocation records nothing, and isKindOf then answers 0 for that code.
    if (kind == nullptr) {
        return;
    }
    kind->code = code;
    // A record the list could not take would otherwise be lost.
    if (kinds.add(kind) == 0) {
        ORV_DELETE(kind);
    }
}

void OrvSceneNode::setDefaultName(const char* word) {
    char buffer[kNameSize] = {};
    // snprintf cuts the result to 127 characters; word "mesh" with id 7 gives "mesh_7".
    snprintf(buffer, sizeof(buffer), "%s_%d", word, id);
    setName(buffer);
}
