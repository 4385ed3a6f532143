// OrvExample: what the tutorial examples share. Each has the same command
// line (--help, --frames N, --screenshot PATH and options of its own, read
// by CLI11, anything else refused with the usage and exit code 2), ends after
// the frames asked for, and can save its last frame as a PNG. The example
// owns its OrvExample; the engine and the window stay the example's own.
#pragma once

#include <CLI/CLI.hpp>

#include <string>

class OrvCamera;
class OrvMaterial;
class OrvMesh;
class OrvScene;

class OrvExample {
  public:
    /// The exit code of a command line the example does not understand.
    static constexpr int kExitUsage = 2;
    /// parse's answer when the example is to run.
    static constexpr int kRun = -1;

    OrvExample(const char* name, const char* description);

    /// The command line, for the example to add options of its own before
    /// parse.
    CLI::App& getCli() { return cli; }
    /// Reads the command line. kRun to go on; otherwise the code to exit
    /// with: 0 after --help, kExitUsage after a bad argument (the error and
    /// the usage are on standard error).
    int parse(int argc, char** argv);

    /// True for the frame the run ends after (frames count from 1); never
    /// when no --frames was given.
    bool isLastFrame(int frame) const { return frame == frames; }
    /// Ends the run with the frame just drawn, before it is presented:
    /// writes it to the --screenshot file when one was given. The exit code:
    /// 0, or 1 when the picture could not be written.
    int finish() const;
    /// Says on standard error that the example cannot run, and why; the
    /// exit code 1.
    int fail(const char* why) const;

    /// The pieces most steps build their scene from: a material of a diffuse
    /// colour; a lit box of that material, added to the scene; a camera put
    /// at eye, looking at the origin with y up.
    ///@{
    static OrvMaterial* colouredMaterial(const char* name, float red, float green, float blue);
    static OrvMesh* addLitBox(OrvScene* scene, const char* name, float width, float height,
                              float depth, OrvMaterial* material);
    static void lookAtOrigin(OrvCamera* camera, float eyeX, float eyeY, float eyeZ);
    ///@}
    /// A scene of a lit box of the material, seen from a still camera on a
    /// frame of width by height pixels: what the steps without the
    /// application layer draw.
    static OrvScene* buildStillScene(const char* name, int width, int height,
                                     OrvMaterial* material);

  private:
    std::string name;
    CLI::App cli;
    int frames;
    std::string screenshot;
};
