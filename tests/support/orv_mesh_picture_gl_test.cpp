/*
 * Draws meshes by hand under a fixed projection, view and light, then reads the picture back.
 * frame sends each mesh down one drawing path. expectSamePictureOnEveryPath holds each path's
 * second frame against the client-array picture.
 */
#include "orv_mesh_picture_gl_test.h"

#include "orvane.h"

void OrvMeshPictureGlTest::SetUp() {
    // If the base fixture failed fatally, there is nothing to set the view up on.
    OrvEngineGlTest::SetUp();
    if (HasFatalFailure()) {
        return;
    }
    light.setDefaults();
    // The position is set after setDefaults; otherwise setDefaults would overwrite it.
    light.position[0] = 100;
    setUpView();
}

void OrvMeshPictureGlTest::setUpView() {
    renderer->setViewport(0, 0, window.info.width, window.info.height);
    // The aspect is fixed at 640 / 480, whatever size the window reports.
    renderer->setPerspective(45.0f, 640.0f / 480.0f, 1.0f, m_farPlane);
    lookFrom(90, 110, 160);
    renderer->loadViewMatrix();
    renderer->enableLight(&light);
    renderer->setLightColors(&light);
    renderer->setLightPosition(&light);
}

void OrvMeshPictureGlTest::lookFrom(float x, float y, float z) {
    const float eye[3] = {x, y, z};
    const float centre[3] = {0, 0, 0};
    const float up[3] = {0, 1, 0};
    renderer->lookAt(eye, centre, up);
}

OrvPicture OrvMeshPictureGlTest::frame(const std::vector<OrvMesh*>& meshes, DrawPath path) {
    renderer->clearColorBuffer(0.1f, 0.1f, 0.2f, 1);
    renderer->clearDepthBuffer(1);
    for (OrvMesh* mesh : meshes) {
        // The path is chosen before update, so that update and render both see it.
        choosePath(mesh->getMeshData(), path);
        mesh->update(0.016f);
        mesh->render(0.016f);
    }
    // There is one error check per frame, after all the meshes, labelled with the path.
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR)) << pathName(path);
    return readPicture();
}

OrvPicture OrvMeshPictureGlTest::expectSamePictureOnEveryPath(const std::vector<OrvMesh*>& meshes,
                                                              const std::string& name) {
    const OrvPicture client = frame(meshes, DrawPath::CLIENT_ARRAYS);
    client.keep(name + "_" + pathName(DrawPath::CLIENT_ARRAYS));
    for (DrawPath path : kAllPaths) {
        // Twice: the second frame replays lists and buffers made by the first.
        frame(meshes, path);
        const OrvPicture picture = frame(meshes, path);
        picture.keep(name + "_" + pathName(path));
        // Any differing pixel fails the comparison for that path.
        EXPECT_EQ(differingPixels(picture, client), 0) << name << " " << pathName(path);
    }
    return client;
}
