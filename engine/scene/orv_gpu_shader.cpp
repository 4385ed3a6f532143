/*
 * Keeps a GPU program's sources, uniform values and attribute locations in an OrvGpuProgram record
 * and hands that record to the renderer, which creates, activates and destroys the GPU objects.
 * The vertex and pixel loaders share one path, set apart by an OrvGpuShaderStage that reaches the
 * record's fields and the renderer's methods through member pointers: a file is read into a
 * temporary buffer, the buffer is copied into the record, and the stage's shader is created.
 * Uniform setters only record values in the table and mark them changed; bind makes the program
 * active and has the renderer update the uniforms. release frees GPU objects and sources, while
 * the record itself lives until the destructor.
 */
#include "scene/orv_gpu_shader.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstring>

#include "core/orv_file.h"
#include "core/orv_log.h"
#include "core/orv_memory_allocator.h"
#include "render/orv_renderer.h"
#include "core/orv_string.h"

// What differs between the vertex and the pixel shader: the record's fields,
// the renderer's operations and the loaders' log lines.
struct OrvGpuShaderStage {
    // Operation names go into the %s of the shared log lines; the two full lines are written as
    // they stand.
    const char* fileOperation;
    const char* memoryOperation;
    const char* unreadableFileLine;
    const char* invalidBufferLine;
    // Member pointers let one loader read and write either stage's fields of any record, as
    // program->*stage.source.
    char* OrvGpuProgram::*source;
    int32_t OrvGpuProgram::*sourceLength;
    uint32_t OrvGpuProgram::*shader;
    // Called as (renderer->*stage.create)(program), so one call site serves both stages.
    int (OrvRenderer::*create)(OrvGpuProgram*);
    void (OrvRenderer::*destroy)(OrvGpuProgram*);
};

namespace {

const OrvGpuShaderStage kVertexStage = {
    "loadVertexShaderFromFile",
    "loadVertexShaderFromMemory",
    "OrvGpuShader::loadVertexShaderFromFile(): Could not load vertex shader source file [%s].",
    "OrvGpuShader::loadVertexShaderFromMemory(): Invalid memory buffer - null pointer.",
    &OrvGpuProgram::vertexSource,
    &OrvGpuProgram::vertexSourceLength,
    &OrvGpuProgram::vertexShader,
    &OrvRenderer::createGpuVertexShader,
    &OrvRenderer::destroyGpuVertexShader,
};

const OrvGpuShaderStage kPixelStage = {
    "loadPixelShaderFromFile",
    "loadPixelShaderFromMemory",
    "OrvGpuShader::loadPixelShaderFromFile(): Could not load pixel shader source file [%s].",
    "OrvGpuShader::loadPixelShaderFromMemory(): Invalid memory buffer - null pointer.",
    &OrvGpuProgram::pixelSource,
    &OrvGpuProgram::pixelSourceLength,
    &OrvGpuProgram::pixelShader,
    &OrvRenderer::createGpuPixelShader,
    &OrvRenderer::destroyGpuPixelShader,
};

// Reads up to size bytes; fewer when the file shrank meanwhile. -1 on a read
// error.
int64_t readAll(int fd, char* buffer, int64_t size) {
    // A read interrupted by a signal (EINTR) is tried again; a read of 0 is end of file. Example:
    // size 100 on a file cut to 60 bytes returns 60.
    int64_t done = 0;
    while (done < size) {
        ssize_t got = read(fd, buffer + done, static_cast<size_t>(size - done));
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got < 0) {
            return -1;
        }
        if (got == 0) {
            break;
        }
        done += got;
    }
    return done;
}

}  // namespace

OrvGpuShader::OrvGpuShader() : program(nullptr) {
    addKind(ORV_KIND_GPU_SHADER);
    // ORV_NEW is checked for null, and reset runs only when a record exists.
    program = ORV_NEW OrvGpuProgram();
    if (program != nullptr) {
        reset();
    }
    setDefaultName("gpu_shader");
}

OrvGpuShader::~OrvGpuShader() {
    // release runs first because it hands the record to the renderer to destroy its GPU objects.
    release();
    ORV_DELETE(program);
}

void OrvGpuShader::setName(const char* newName) {
    OrvSceneNode::setName(newName);
    // The record's copy of the name is what the loaders' log lines show; a null name leaves it as
    // it was.
    if (newName != nullptr && program != nullptr) {
        orvCopyBounded(program->name, sizeof(program->name), newName);
    }
}

int OrvGpuShader::getTypeId() const {
    return ORV_KIND_GPU_SHADER;
}

const char* OrvGpuShader::getTypeName() const {
    return ORV_NODE_GPU_SHADER;
}

void OrvGpuShader::reset() {
    // Zeroes names, counts and pointers without freeing anything; the constructor runs it on a new
    // record.
    program->program = 0;
    program->linked = 0;
    program->vertexShader = 0;
    program->pixelShader = 0;
    memset(program->uniforms, 0, sizeof(program->uniforms));
    program->uniformCount = 0;
    memset(program->attributes, 0, sizeof(program->attributes));
    program->attributeCount = 0;
    program->vertexSource = nullptr;
    program->vertexSourceLength = 0;
    program->pixelSource = nullptr;
    program->pixelSourceLength = 0;
    program->infoLog[0] = '\0';
    program->refusalLogged = 0;
}

void OrvGpuShader::release() {
    if (program == nullptr) {
        return;
    }
    OrvRenderer* renderer = OrvRenderer::getInstance();
    if (renderer != nullptr) {
        // The GPU objects are destroyed only through a renderer, but the sources are freed either
        // way.
        renderer->destroyGpuProgram(program);
    }
    _freeSource(kVertexStage);
    _freeSource(kPixelStage);
}

void OrvGpuShader::apply() {}

void OrvGpuShader::update(float) {}

void OrvGpuShader::bind() {
    OrvRenderer* renderer = OrvRenderer::getInstance();
    if (renderer == nullptr) {
        return;
    }
    renderer->activeGpuShader(program);
    // Uniforms are sent after the program is made active, so values set since the last bind reach
    // the GPU here.
    renderer->updateGpuShaderUniforms(program);
}

void OrvGpuShader::unbind() {
    OrvRenderer* renderer = OrvRenderer::getInstance();
    if (renderer != nullptr) {
        renderer->activeGpuShader(nullptr);
    }
}

void OrvGpuShader::setUniform4iv(const char* uniformName, const int v[4]) {
    // A null array is ignored and no uniform entry is made for it.
    if (v != nullptr) {
        _setInts(uniformName, ORV_UNIFORM_INT4, {v[0], v[1], v[2], v[3]});
    }
}

void OrvGpuShader::setUniform4i(const char* uniformName, int x, int y, int z, int w) {
    _setInts(uniformName, ORV_UNIFORM_INT4, {x, y, z, w});
}

void OrvGpuShader::setUniform3i(const char* uniformName, int x, int y, int z) {
    _setInts(uniformName, ORV_UNIFORM_INT3, {x, y, z});
}

void OrvGpuShader::setUniform2i(const char* uniformName, int x, int y) {
    _setInts(uniformName, ORV_UNIFORM_INT2, {x, y});
}

void OrvGpuShader::setUniform1i(const char* uniformName, int x) {
    _setInts(uniformName, ORV_UNIFORM_INT1, {x});
}

void OrvGpuShader::setUniform4fv(const char* uniformName, const float v[4]) {
    if (v != nullptr) {
        _setFloats(uniformName, ORV_UNIFORM_FLOAT4, {v[0], v[1], v[2], v[3]});
    }
}

void OrvGpuShader::setUniform4f(const char* uniformName, float x, float y, float z, float w) {
    _setFloats(uniformName, ORV_UNIFORM_FLOAT4, {x, y, z, w});
}

void OrvGpuShader::setUniform3f(const char* uniformName, float x, float y, float z) {
    _setFloats(uniformName, ORV_UNIFORM_FLOAT3, {x, y, z});
}

void OrvGpuShader::setUniform2f(const char* uniformName, float x, float y) {
    _setFloats(uniformName, ORV_UNIFORM_FLOAT2, {x, y});
}

void OrvGpuShader::setUniform1f(const char* uniformName, float x) {
    _setFloats(uniformName, ORV_UNIFORM_FLOAT1, {x});
}

void OrvGpuShader::setUniformMatrix4(const char* uniformName, const float m[16]) {
    _setMatrix(uniformName, ORV_UNIFORM_MATRIX4, m);
}

void OrvGpuShader::setUniformMatrix3(const char* uniformName, const float m[9]) {
    _setMatrix(uniformName, ORV_UNIFORM_MATRIX3, m);
}

void OrvGpuShader::setAttributeLocation(const char* attributeName, int location) {
    // Names are not looked up, so the same name given twice takes two entries; once the table is
    // full further calls are dropped.
    if (attributeName == nullptr || attributeName[0] == '\0' ||
        program->attributeCount >= OrvGpuProgram::kMaxAttributes) {
        return;
    }
    OrvGpuAttribute& entry = program->attributes[program->attributeCount];
    orvCopyBounded(entry.name, sizeof(entry.name), attributeName);
    entry.location = location;
    program->attributesChanged = 1;
    program->attributeCount++;
}

int OrvGpuShader::loadVertexShaderFromFile(const char* path) {
    return _loadFromFile(kVertexStage, path);
}

int OrvGpuShader::loadPixelShaderFromFile(const char* path) {
    return _loadFromFile(kPixelStage, path);
}

int OrvGpuShader::loadVertexShaderFromMemory(const char* buffer, int length) {
    return _loadFromMemory(kVertexStage, buffer, length);
}

int OrvGpuShader::loadPixelShaderFromMemory(const char* buffer, int length) {
    return _loadFromMemory(kPixelStage, buffer, length);
}

// A FIFO or device given as a path is refused instead of waiting for a
// writer.
int OrvGpuShader::_loadFromFile(const OrvGpuShaderStage& stage, const char* path) {
    OrvLog* log = OrvLog::getInstance();
    int fd = OrvFile::openToRead(path);
    struct stat info;
    // fstat supplies the size; a path that opens but is not a regular file is logged like one that
    // does not open.
    if (fd < 0 || OrvFile::whyNotRegular(fd) != nullptr || fstat(fd, &info) != 0) {
        if (fd >= 0) {
            close(fd);
        }
        log->write(OrvLog::WARNING, stage.unreadableFileLine, path != nullptr ? path : "(null)");
        return -1;
    }
    // The held source counts its terminating zero in an int.
    if (info.st_size >= INT_MAX) {
        close(fd);
        log->write(OrvLog::WARNING, "OrvGpuShader::%s(): Shader source file [%s] is too large.",
                   stage.fileOperation, path);
        return -1;
    }
    int64_t size = info.st_size;
    // One extra byte for the zero at the end: an empty file gives a 1-byte buffer holding only
    // that zero.
    char* text = ORV_NEW char[size + 1];
    // A file that grows while it is read is cut at the size taken above.
    int64_t got = text != nullptr ? readAll(fd, text, size) : -1;
    close(fd);
    if (got < 0) {
        ORV_DELETE_ARRAY(text);
        log->write(OrvLog::WARNING, stage.unreadableFileLine, path);
        return -1;
    }
    // Example: a 200-byte file puts its zero at text[200] and passes length 201, so the memory
    // loader finds its last byte zero and keeps 201 bytes.
    text[got] = '\0';
    int result = _loadFromMemory(stage, text, static_cast<int>(got + 1));
    // The memory loader keeps its own copy, so this buffer is freed whatever it returned.
    ORV_DELETE_ARRAY(text);
    return result;
}

int OrvGpuShader::_loadFromMemory(const OrvGpuShaderStage& stage, const char* buffer, int length) {
    OrvLog* log = OrvLog::getInstance();
    if (buffer == nullptr || length <= 0) {
        log->write(OrvLog::WARNING, "%s", stage.invalidBufferLine);
        return -1;
    }
    // The compiler reads the source up to its first zero byte, so a buffer
    // without one gets it appended rather than read past its end.
    int64_t held = buffer[length - 1] == '\0' ? length : int64_t{length} + 1;
    // held is computed in 64 bits, so a length of INT_MAX without a final zero gives INT_MAX + 1
    // and is refused instead of overflowing.
    if (held > INT_MAX) {
        log->write(OrvLog::WARNING, "OrvGpuShader::%s(): Shader source of %d bytes is too large.",
                   stage.memoryOperation, length);
        return -1;
    }
    char* copy = ORV_NEW char[held];
    if (copy == nullptr) {
        log->write(OrvLog::WARNING, "OrvGpuShader::%s(): No memory for %lld bytes of source.",
                   stage.memoryOperation, static_cast<long long>(held));
        return -1;
    }
    memcpy(copy, buffer, static_cast<size_t>(length));
    // The old source is freed only once the new copy exists, so a failed allocation keeps the old
    // source.
    _freeSource(stage);
    program->*stage.source = copy;
    program->*stage.sourceLength = static_cast<int32_t>(held);

    OrvRenderer* renderer = OrvRenderer::getInstance();
    if (renderer == nullptr) {
        log->write(OrvLog::WARNING, "OrvGpuShader::%s(): No renderer - shader [%s] not compiled.",
                   stage.memoryOperation, program->name);
        // The source stays held in the record even though this returns -1.
        return -1;
    }
    // A program links only once, so a replaced shader is taken out and the
    // program linked again at its next bind.
    if (program->*stage.shader != 0) {
        (renderer->*stage.destroy)(program);
        program->linked = 0;
    }
    // The program object is made on the first shader loaded into it.
    if (renderer->isGpuProgram(program) == 0) {
        renderer->createGpuProgram(program);
    }
    // The result is the renderer's own code for creating the stage's shader.
    return (renderer->*stage.create)(program);
}

void OrvGpuShader::_freeSource(const OrvGpuShaderStage& stage) {
    ORV_DELETE_ARRAY(program->*stage.source);
    // Reset to null and 0 so a later release or reload does not free the buffer again.
    program->*stage.source = nullptr;
    program->*stage.sourceLength = 0;
}

// An existing entry is returned whatever its kind; kind is written only when the entry is made. A
// full table gives null, and the setter drops the value.
OrvGpuUniform* OrvGpuShader::_uniformFor(const char* uniformName, int kind) {
    if (uniformName == nullptr || uniformName[0] == '\0') {
        return nullptr;
    }
    // Names are held cut to 127 characters with their length, so comparing
    // lengths first skips most entries without reading their names.
    const int32_t length = static_cast<int32_t>(strnlen(uniformName, OrvGpuUniform::kNameSize - 1));
    for (int i = 0; i < program->uniformCount; i++) {
        OrvGpuUniform& entry = program->uniforms[i];
        if (entry.nameLength == length && memcmp(entry.name, uniformName, length) == 0) {
            return &entry;
        }
    }
    if (program->uniformCount >= OrvGpuProgram::kMaxUniforms) {
        return nullptr;
    }
    OrvGpuUniform& entry = program->uniforms[program->uniformCount++];
    entry.kind = kind;
    orvCopyBounded(entry.name, sizeof(entry.name), uniformName);
    entry.nameLength = length;
    return &entry;
}

void OrvGpuShader::_setFloats(const char* uniformName, int kind,
                              std::initializer_list<float> values) {
    OrvGpuUniform* entry = _uniformFor(uniformName, kind);
    if (entry != nullptr) {
        // Only as many slots as values are written: setUniform2f fills two floats, and the others
        // keep whatever they held.
        std::copy(values.begin(), values.end(), entry->floatValues);
        entry->changed = 1;
    }
}

void OrvGpuShader::_setInts(const char* uniformName, int kind, std::initializer_list<int> values) {
    OrvGpuUniform* entry = _uniformFor(uniformName, kind);
    if (entry != nullptr) {
        std::copy(values.begin(), values.end(), entry->intValues);
        entry->changed = 1;
    }
}

void OrvGpuShader::_setMatrix(const char* uniformName, int kind, const float* m) {
    OrvGpuUniform* entry = m != nullptr ? _uniformFor(uniformName, kind) : nullptr;
    if (entry == nullptr) {
        return;
    }
    // Any kind but ORV_UNIFORM_MATRIX3 copies 16 floats from m.
    if (kind == ORV_UNIFORM_MATRIX3) {
        memcpy(entry->matrix3, m, sizeof(entry->matrix3));
    } else {
        memcpy(entry->matrix4, m, sizeof(entry->matrix4));
    }
    entry->changed = 1;
}
