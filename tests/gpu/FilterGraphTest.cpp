/*
 * Checks how graph nodes are linked, fed and unlinked: which input index a target gets, what it is
 * told, and in what order a frame travels. The recording nodes of a test write to one shared log,
 * so comparing that log also checks the order of calls between nodes. The log is declared before
 * the nodes because they hold a reference to it. The first two tests need no GL; the last feeds
 * the nodes from a real texture.
 */
#include "tests/gpu/GpuTestSupport.h"

#include <memory>
#include <string>

#include "gpu/GPUImageRawDataInput.h"

namespace
{
// A node that writes every call it receives into a shared log and passes
// frames on to its own targets.
class RecordingNode : public GPUImageOutput
{
public:
    // The texture name 100 is made up, so that it can be recognised in the log. As GL never issued
    // it to this node, deleteOutputTexture is overridden to do nothing.
    RecordingNode(std::string name, std::vector<std::string>& log, int textureIndex = 0, bool* deleted = nullptr)
        : name(std::move(name)), log(log), index(textureIndex), deleted(deleted)
    {
        outputTexture = 100;
    }
    ~RecordingNode() override
    {
        if (deleted != nullptr)
            *deleted = true;
    }

    int nextTextureIndex() override { return index; }
    void setInputTexture(GLuint texture, int i) override { add("texture " + std::to_string(texture), i); }
    void setInputSize(SxStrokePoint size, int i) override
    {
        add("size " + std::to_string(int(size.x)) + "x" + std::to_string(int(size.y)), i);
    }
    void newFrameReady() override
    {
        log.push_back(name + " frame");
        // targets and targetTextureIndices run in parallel, so one k serves both. The fixed size
        // of 1x1 tells messages sent by a node from those sent by the input.
        for (size_t k = 0; k < targets.size(); ++k)
        {
            targets[k]->setInputSize(SxStrokePoint(1, 1), targetTextureIndices[k]);
            targets[k]->newFrameReady();
        }
    }
    void cleanUp() override
    {
        log.push_back(name + " cleanUp");
        removeAllTargets();
    }
    void deleteOutputTexture() override {}
    const std::string& getName() const { return name; }

private:
    void add(const std::string& what, int i) { log.push_back(name + " " + what + " @" + std::to_string(i)); }

    std::string name;
    std::vector<std::string>& log;
    int index;
    bool* deleted;
};

using Log = std::vector<std::string>;

// The names of the recording nodes among targets, in order; "?" for others.
Log namesOf(const std::vector<GPUImageInput*>& targets)
{
    Log names;
    for (GPUImageInput* target : targets)
    {
        const auto* node = dynamic_cast<const RecordingNode*>(target);
        names.push_back(node != nullptr ? node->getName() : "?");
    }
    return names;
}
} // namespace

TEST(FilterGraph, AddTargetUsesTheTargetsIndexOnceAndRemembersIgnoredTargets)
{
    Log log;
    RecordingNode source("source", log), second("second", log, 1);
    // The flag is set before addTarget, because that call is what records the ignored target.
    second.ignoreUpdatesAsTarget = true;
    source.addTarget(&second);
    source.addTarget(&second);
    EXPECT_EQ(source.getTargets().size(), 1u);
    EXPECT_EQ(source.getTargetTextureIndices(), std::vector<int>{1});
    EXPECT_EQ(log, Log{"second texture 100 @1"});
    EXPECT_EQ(namesOf({source.getIgnoredTarget()}), Log{"second"});
}

TEST(FilterGraph, RemoveTargetTellsCleansUpAndDeletesOnlyThatTarget)
{
    Log log;
    bool deleted = false;
    RecordingNode source("source", log), a("a", log, 0), c("c", log, 2);
    // Only b is made with new, because removeTarget deletes its target; a and c live on the stack
    // and must not be passed to it.
    auto* b = new RecordingNode("b", log, 1, &deleted);
    source.addTarget(&a);
    source.addTarget(b);
    source.addTarget(&c);
    log.clear();

    source.removeTarget(b);
    EXPECT_TRUE(deleted);
    EXPECT_EQ(log, (Log{"b size 0x0 @1", "b texture 0 @1", "b cleanUp"}));
    EXPECT_EQ(namesOf(source.getTargets()), (Log{"a", "c"}));
    EXPECT_EQ(source.getTargetTextureIndices(), (std::vector<int>{0, 2}));

    log.clear();
    source.removeTarget(b); // not present any more: nothing happens
    // Unlike removeTarget, this drops the links without telling or deleting the targets, as the
    // empty log shows.
    source.removeAllTargets();
    EXPECT_TRUE(source.getTargets().empty());
    EXPECT_TRUE(source.getTargetTextureIndices().empty());
    EXPECT_TRUE(log.empty());
}

using FilterGraphGpuTest = GpuTest;

// Targets are served in the order added, each with its whole sub-chain
// before the next one hears of the frame.
TEST_F(FilterGraphGpuTest, ProcessDataRunsTargetsDepthFirstInOrder)
{
    const ScopedGpuRender render;
    Log log;
    GPUImageRawDataInput input;
    input.processData(); // no targets: nothing to tell

    SxImageRgbaBytes pixels(4, 3);
    ASSERT_TRUE(input.uploadBytes(pixels.getData(), SxStrokePoint(4, 3)));
    const GLuint texture = input.getOutputTexture();
    // Both 4 x 3 and 2 x 6 are 12 pixels, so one buffer serves both uploads. The new size must
    // reuse the texture, since targets may already hold its name.
    ASSERT_TRUE(input.uploadBytes(pixels.getData(), SxStrokePoint(2, 6)));
    EXPECT_EQ(input.getOutputTexture(), texture);
    EXPECT_EQ(input.getImageSize().y, 6.0f);

    RecordingNode a("a", log), b("b", log), child("child", log);
    a.addTarget(&child);
    input.addTarget(&a);
    input.addTarget(&b);
    log.clear();
    input.processData();
    EXPECT_EQ(log, (Log{"a size 2x6 @0", "a frame", "child size 1x1 @0", "child frame", "b size 2x6 @0", "b frame"}));
    input.cleanUp();
    EXPECT_EQ(input.getOutputTexture(), 0u);
}
