/*
 * Runs the demo as a child process with a changed environment in a temporary folder, where its
 * standard output and error go to files. The parent side then polls the shared test display for
 * the demo's top-level windows, reads their rectangles, copies screen areas into RGB bytes, asks a
 * window to close and drives the mouse through the xdotool command. start must come first: it sets
 * m_display and m_pid, which the window and exit methods use. The destructor kills a child that
 * was never reaped and removes the folder.
 */
#include "orv_demo_process.h"

#include "orv_test_display.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

// The process's environment, copied as the base of the child's.
extern char** environ;

namespace {

// Both waits step by this amount, so a timeout of 1000 ms means 21 checks with up to 1050 ms of
// sleep.
const int kPollMilliseconds = 50;

// Starts from the whole current environment. Each change drops every entry with its name, and
// appends the change when it holds '='. For example, {"LANG=C", "HOME"} removes all LANG and HOME
// entries and adds LANG=C.
std::vector<std::string> changedEnvironment(const std::vector<std::string>& changes) {
    std::vector<std::string> result;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        result.push_back(*entry);
    }
    for (const std::string& change : changes) {
        const std::string name = change.substr(0, change.find('='));
        for (auto it = result.begin(); it != result.end();) {
            // Compares the name plus '=', so removing "GL" leaves "GL_X=1" alone. erase returns
            // the next position.
            it = it->compare(0, name.size() + 1, name + "=") == 0 ? result.erase(it) : it + 1;
        }
        if (change.find('=') != std::string::npos) {
            result.push_back(change);
        }
    }
    return result;
}

// Runs in the child between fork and exec: the folder, the captured output,
// then the program.
// The strings as a null-ended array for exec.
std::vector<char*> execArray(const std::vector<std::string>& strings) {
    // The pointers borrow from the strings, which must outlive the execve call that uses them.
    std::vector<char*> array;
    for (const std::string& entry : strings) {
        array.push_back(const_cast<char*>(entry.c_str()));
    }
    array.push_back(nullptr);
    return array;
}

// chdir comes first so the relative output names land in the folder. If chdir or execve fails,
// _exit(127) ends the forked copy without running the parent's exit handlers.
[[noreturn]] void execInFolder(const std::vector<std::string>& commandLine,
                               const std::string& directory,
                               const std::vector<std::string>& environment) {
    std::vector<char*> envp = execArray(environment);
    std::vector<char*> argv = execArray(commandLine);
    if (chdir(directory.c_str()) == 0) {
        // Relative names, so both files are created in the folder and emptied on each start.
        int out = open("stdout.txt", O_WRONLY | O_CREAT | O_TRUNC, 0644);
        int err = open("stderr.txt", O_WRONLY | O_CREAT | O_TRUNC, 0644);
        dup2(out, STDOUT_FILENO);
        dup2(err, STDERR_FILENO);
        // execve does no PATH search, so program must be a path to the executable.
        execve(argv[0], argv.data(), envp.data());
    }
    _exit(127);
}

std::string windowName(Display* display, Window window) {
    char* name = nullptr;
    // XFetchName returns 0 on failure. A window without a name yields "".
    if (XFetchName(display, window, &name) == 0 || name == nullptr) {
        return std::string();
    }
    std::string result(name);
    XFree(name);
    return result;
}

bool isViewable(Display* display, Window window) {
    XWindowAttributes attributes;
    return XGetWindowAttributes(display, window, &attributes) != 0 &&
           attributes.map_state == IsViewable;
}

// Lists only direct children. On failure the list is empty; on success X's copy is freed after it
// is copied.
std::vector<Window> childrenOf(Display* display, Window window) {
    Window root = 0;
    Window parent = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    std::vector<Window> result;
    if (XQueryTree(display, window, &root, &parent, &children, &count) != 0) {
        result.assign(children, children + count);
        XFree(children);
    }
    return result;
}

// Installed process-wide by start and returns 0 for every X error.
int ignoreXErrors(Display*, XErrorEvent*) {
    return 0;
}

}  // namespace

// mkdtemp fills the XXXXXX in place and creates the folder with that name.
OrvDemoProcess::OrvDemoProcess() : m_display(nullptr), m_pid(0) {
    char pattern[] = "/tmp/orvdemo-e2e-XXXXXX";
    m_directory = mkdtemp(pattern);
}

OrvDemoProcess::~OrvDemoProcess() {
    // m_pid is positive only while a started child has not been reaped, because waitForExit sets
    // it to 0.
    if (m_pid > 0) {
        kill(m_pid, SIGKILL);
        waitpid(m_pid, nullptr, 0);
    }
    std::error_code ignored;
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    std::filesystem::remove_all(m_directory, ignored);
}

std::string OrvDemoProcess::start(const std::string& program,
                                  const std::vector<std::string>& environment,
                                  const std::vector<std::string>& arguments) {
    const char* display = std::getenv("DISPLAY");
    if (display == nullptr || display[0] == '\0') {
        return "DISPLAY is not set: the end-to-end tests need an X server (scripts/test starts "
               "Xvfb)";
    }
    m_display = OrvTestDisplay::get();
    if (m_display == nullptr) {
        return std::string("cannot open X display ") + display;
    }
    // A window may vanish between finding it and asking about it.
    XSetErrorHandler(ignoreXErrors);
    // Built before fork, so the child only has to change folder, open files, duplicate descriptors
    // and exec.
    const std::vector<std::string> childEnvironment = changedEnvironment(environment);
    std::vector<std::string> commandLine = {program};
    commandLine.insert(commandLine.end(), arguments.begin(), arguments.end());
    m_pid = fork();
    if (m_pid < 0) {
        return "fork failed";
    }
    if (m_pid == 0) {
        // execInFolder never returns, so the child never reaches the return below.
        execInFolder(commandLine, m_directory, childEnvironment);
    }
    return "";
}

std::string OrvDemoProcess::readFile(const std::string& name) const {
    std::ifstream in(m_directory + "/" + name, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

unsigned long OrvDemoProcess::waitForWindow(const char* name, int timeoutMilliseconds) {
    for (int waited = 0; waited <= timeoutMilliseconds; waited += kPollMilliseconds) {
        // Only direct children of the root are searched, and the first one that has exactly this
        // name and is viewable wins.
        for (Window window : childrenOf(m_display, DefaultRootWindow(m_display))) {
            if (windowName(m_display, window) == name && isViewable(m_display, window)) {
                return window;
            }
        }
        pause(kPollMilliseconds);
    }
    return 0;
}

bool OrvDemoProcess::windowExists(unsigned long window) {
    for (Window child : childrenOf(m_display, DefaultRootWindow(m_display))) {
        if (child == window && isViewable(m_display, window)) {
            return true;
        }
    }
    return false;
}

OrvScreenRect OrvDemoProcess::rectOf(unsigned long window) {
    OrvScreenRect rect;
    XWindowAttributes attributes;
    Window child = 0;
    if (XGetWindowAttributes(m_display, window, &attributes) == 0) {
        return rect;
    }
    // Translates the window's origin into root coordinates. A window X cannot describe gives an
    // all-zero rectangle.
    XTranslateCoordinates(m_display, window, DefaultRootWindow(m_display), 0, 0, &rect.x, &rect.y,
                          &child);
    rect.width = attributes.width;
    rect.height = attributes.height;
    return rect;
}

OrvScreenRect OrvDemoProcess::drawingAreaOf(unsigned long window) {
    for (Window child : childrenOf(m_display, window)) {
        OrvScreenRect rect = rectOf(child);
        // The drawing area is recognised by its size alone among the window's direct children. An
        // all-zero rectangle means none was found.
        if (rect.width == 1024 && rect.height == 768) {
            return rect;
        }
    }
    return OrvScreenRect();
}

OrvScreenPicture OrvDemoProcess::capture(const OrvScreenRect& rect) {
    OrvScreenPicture picture;
    XImage* image = XGetImage(m_display, DefaultRootWindow(m_display), rect.x, rect.y,
                              static_cast<unsigned int>(rect.width),
                              static_cast<unsigned int>(rect.height), AllPlanes, ZPixmap);
    if (image == nullptr) {
        return picture;
    }
    picture.width = rect.width;
    picture.height = rect.height;
    picture.rgb.reserve(static_cast<size_t>(3) * rect.width * rect.height);
    for (int y = 0; y < rect.height; ++y) {
        for (int x = 0; x < rect.width; ++x) {
            unsigned long pixel = XGetPixel(image, x, y);
            // Masks, then shifts, assuming red in bits 16 to 23, green in 8 to 15 and blue in 0 to
            // 7. For example, pixel 0x336699 gives the bytes 0x33, 0x66 and 0x99.
            picture.rgb.push_back(static_cast<uint8_t>((pixel & image->red_mask) >> 16));
            picture.rgb.push_back(static_cast<uint8_t>((pixel & image->green_mask) >> 8));
            picture.rgb.push_back(static_cast<uint8_t>(pixel & image->blue_mask));
        }
    }
    XDestroyImage(image);
    return picture;
}

int OrvDemoProcess::waitForExit(int timeoutMilliseconds) {
    for (int waited = 0; waited <= timeoutMilliseconds; waited += kPollMilliseconds) {
        int status = 0;
        // WNOHANG returns at once when the child is still running. Once it is reaped, m_pid is 0,
        // so the destructor no longer kills it. On timeout m_pid stays set, so the destructor
        // kills the child.
        if (waitpid(m_pid, &status, WNOHANG) == m_pid) {
            m_pid = 0;
            // A child ended by a signal reports -1, the same value as a timeout.
            return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        }
        pause(kPollMilliseconds);
    }
    return -1;
}

void OrvDemoProcess::closeWindow(unsigned long window) {
    // Takes the display itself, since this static method has no m_display.
    Display* display = OrvTestDisplay::get();
    if (display == nullptr) {
        return;
    }
    XEvent close = {};
    close.xclient.type = ClientMessage;
    close.xclient.window = window;
    // Builds the WM_PROTOCOLS client message with WM_DELETE_WINDOW and format 32, the form a
    // window manager's close request takes.
    close.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    close.xclient.format = 32;
    close.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
    close.xclient.data.l[1] = CurrentTime;
    XSendEvent(display, window, False, NoEventMask, &close);
    XFlush(display);
}

bool OrvDemoProcess::xdotool(const std::string& arguments) {
    // Runs through the shell, so a zero status means xdotool exited with 0.
    return std::system(("xdotool " + arguments).c_str()) == 0;
}

void OrvDemoProcess::click(int x, int y) {
    // Moves the pointer to the screen position, then presses button 1. The result is not checked.
    xdotool("mousemove " + std::to_string(x) + " " + std::to_string(y) + " click 1");
}

void OrvDemoProcess::pause(int milliseconds) {
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}
