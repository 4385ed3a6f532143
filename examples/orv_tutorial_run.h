// OrvTutorialRun: what every step of the tutorial series does around its own
// scene: its arguments (--frames N, --screenshot out.png, --help; anything
// else refused with the usage and exit code 2), the frame loop until Escape
// or the close button, and, at the frame asked for, the screenshot and the
// end of the run.
#pragma once

#include <string>

#include "orvane.h"
#include "orvane_app.h"

class OrvTutorialRun {
  public:
    // @p name is the program's name for its messages, @p description its
    // one-line summary for --help.
    OrvTutorialRun(const char* name, const char* description);

    // Reads the arguments: -1 to go on, or the exit code to end with at once
    // (0 after --help, 2 for arguments it does not understand).
    int parse(int argc, char** argv);
    // Draws the scene frame after frame through the camera, fitted to the
    // window, calling animate(dt) first each time; returns the exit code.
    template <typename Animate>
    int loop(OrvApp* app, OrvScene* scene, OrvCamera* camera, Animate animate) const {
        for (int frame = 1; app->frame() && !app->isKeyDown(OrvApp::KEY_ESCAPE); ++frame) {
            animate(app->getDt());
            app->fitCamera(camera);
            app->draw(scene);
            if (frame == frames) {
                return finish();
            }
        }
        return 0;
    }

  private:
    // Writes the frame just drawn, before it is presented, to the screenshot
    // asked for, if any: the exit code, 0 or 1 (with a message).
    int finish() const;

    std::string name;
    std::string description;
    int frames = 0;
    std::string screenshot;
};
