// Fuzz target: bytes read as a run of world operations (objects made, moved, retyped, queued for deletion; events
// broadcast; updates; frames drawn), with the world's promises checked after every one.
#include <quillmote/DisplayManager.hpp>
#include <quillmote/Event.hpp>
#include <quillmote/Canvas.hpp>
#include <quillmote/Object.hpp>
#include <quillmote/ObjectGroup.hpp>
#include <quillmote/ResourceManager.hpp>
#include <quillmote/ViewObject.hpp>
#include <quillmote/WorldManager.hpp>

#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <memory_resource>
#include <optional>
#include <sstream>
#include <string>
#include <unordered_map>
#include <vector>

namespace {

using qm::Vec2;

constexpr std::int32_t Capacity = qm::ObjectGroup::Capacity;
// Enough to fill the world and overfill its deletion list, few enough to keep an input fast.
constexpr std::size_t MaxObjectsPerInput = Capacity + 50;
// Spawns breed spawners; a short chain shows all a long one would.
constexpr int MaxSpawnsPerInput = 32;

void require(bool condition, const char* promise) {
    if (!condition) {
        std::fprintf(stderr, "broken promise: %s\n", promise);
        std::abort();
    }
}

constexpr float Infinity = std::numeric_limits<float>::infinity();
constexpr float Special[] = {
    0.0f,      0.5f,    -0.5f,  1.0f,    12.0f, 40.0f,  79.5f,
    80.0f,     23.5f,   24.0f,  -1.0f,   1e30f, -1e30f, Infinity,
    -Infinity, 3.4e38f, 1e-45f, 1000.0f, 0.25f, -0.25f, std::numeric_limits<float>::quiet_NaN()};

const std::string Types[] = {"default", "mouse", "Trap", "ViewObject", "Reticle", ""};
const std::string Captions[] = {"Points", "Wave", "HP", ""};
const std::string SpriteLabels[] = {"dot", "two", "short", "none", "never loaded"};

// An object's reaction to the events of one kind, fixed when it is made.
enum class Reaction : std::uint8_t {
    None,
    QueueSelf,
    QueuePartner,
    Spawn,
    FollowPointer,
    Solidity,
    Bounce,
    Layer,
    Retype
};
enum class Trigger : std::uint8_t { Step, Collision, Out, Keyboard, Mouse, View, Any };

enum class Operation : std::uint8_t {
    Create,
    Position,
    Velocity,
    DirectionAndSpeed,
    Box,
    Type,
    Layer,
    Solidity,
    Queue,
    Step,
    Keyboard,
    Mouse,
    View,
    Update,
    Draw,
    Move,
    Restart,
    Bounds,
    Viewport,
    Sprite,
    Query,
    Glyph,
    Admit,
    Fill // last: the slow one
};

class Harness;

// What the fuzzer knows of one object it made; kept after the object is gone.
struct Record {
    Harness* harness;
    std::size_t serial;           // its place among the records: the order of construction
    qm::Object* object = nullptr; // null once destroyed
    bool view = false;            // a view object, drawn wherever it stands
    bool outsider = false;        // made while the world was full
    bool waiting = false;         // an outsider to be let in when there is room
    bool forgotten = false;       // in the world when it was started again
    bool pending = false;         // queued, not yet destroyed: what the world's deletion list should hold
    std::size_t liveIndex = 0;    // place in the harness's list of live objects
    std::uint64_t entered = 0;    // when it entered the world, counting entries
    std::uint64_t lastEvent = 0;  // the broadcast it last received
    std::uint64_t lastDrawn = 0;  // the draw pass that last drew it
    Trigger trigger = Trigger::Step;
    Reaction reaction = Reaction::None;
    std::size_t partner = 0; // serial of the object its reactions and its destructor queue
    bool queuesOnDestruction = false;

    bool inWorld() const { return object && !outsider && !forgotten; }
};

// What the checks and the reactions ask of an event: found once a broadcast rather than once a receiver, since each
// question compares the type text.
struct EventFacts {
    explicit EventFacts(const qm::Event& event)
        : collision(dynamic_cast<const EventCollision*>(&event)), mouse(qm::asMouseEvent(event)),
          keyboard(qm::asKeyboardEvent(event) != nullptr), view(qm::asViewEvent(event) != nullptr),
          step(event.hasType(qm::StepEventType)), collisionType(event.hasType(qm::CollisionEventType)),
          out(event.hasType(qm::OutEventType)) {}
    // The kinds the fuzzer broadcasts.
    bool broadcastKind() const { return step || keyboard || mouse || view; }

    const EventCollision* collision;
    const qm::EventMouse* mouse;
    bool keyboard;
    bool view;
    bool step;
    bool collisionType;
    bool out;
};

// Kept from input to input so that an input allocates no record and no table entry: the records, with room for the
// most an input makes (so they never move), and the table from objects to them, its entries drawn from a pool. A
// full world made each of them a thousand allocations an input, more than all its checks cost. The frame the harness
// records is kept too: its first glyph takes a block of a megabyte.
struct Store {
    std::vector<Record> records;
    std::pmr::unsynchronized_pool_resource pool;
    std::pmr::unordered_map<const qm::Object*, Record*> byObject{&pool};
    qm::Canvas frame;
};

Store& store() {
    static Store kept;
    return kept;
}

// The state of one input's run.
class Harness {
public:
    explicit Harness(FuzzedDataProvider& input) : input(input) {
        records.clear();
        records.reserve(MaxObjectsPerInput);
        byObject.clear();
        frame.clear();
    }

    void run();

    // Called by the tracked objects.
    // The facts of the broadcast under way when the event is it, else those found into own.
    const EventFacts& factsOf(const qm::Event& event, std::optional<EventFacts>& own) const;
    void noteEvent(Record& record, const EventFacts& event);
    void react(Record& record, const EventFacts& event);
    void noteDraw(Record& record);
    void noteDestruction(Record& record);

private:
    void step();
    Operation operation();
    Record* pick();
    float number();
    std::int32_t layer();
    qm::BoundingBox box();
    Vec2 vec() { return {number(), number()}; }

    Record* create(bool view, qm::Solidity solidity, std::int32_t layer, Vec2 position, qm::BoundingBox box);
    void createFromInput();
    void fillWorld();
    void queue(Record& record);
    void spawnFrom(const Record& parent);
    void restartWorld();
    void admitWhenRoom(Record& record);
    void admitWaiting();
    void broadcast(qm::Event& event);
    void update();
    void drawFrame();
    void change(Operation operation, Record& record);
    void queryWorld(Record* record);
    void moveWatched(Record& record, Vec2 destination);
    void recordGlyph(Vec2 position);
    void cleanUp();

    void checkWorld();
    void reportMisplaced(const qm::ObjectGroup& objects);
    void checkQueuedBefore(const std::vector<std::size_t>& queued);
    void checkDrawPass();
    void checkFrame();
    // Every drawn cell holds a glyph drawn at or next to it, and the text has the grid's shape.
    void checkCells(const qm::Canvas& canvas);
    void dropFromLive(Record& record);

    FuzzedDataProvider& input;
    std::vector<Record>& records = store().records;
    std::vector<Record*> live;
    std::pmr::unordered_map<const qm::Object*, Record*>& byObject = store().byObject;
    std::int32_t worldCount = 0; // records in the world
    // The records in the world in the order they entered; those that left are dropped at the next check.
    std::vector<Record*> inWorldOrder;
    bool someoneLeft = false;
    std::uint64_t entries = 0;
    std::vector<Record*> waiting;  // in the order they asked to be let in
    std::int32_t pendingCount = 0; // records the world's deletion list should hold
    int spawns = 0;
    std::uint64_t broadcasts = 0;
    const qm::Event* broadcastEvent = nullptr;
    std::optional<EventFacts> broadcastFacts;
    std::int32_t received = 0; // receivers of the current broadcast so far
    std::uint64_t drawPasses = 0;
    bool drawing = false;
    std::int32_t lastLayerDrawn = 0;
    bool updating = false;
    bool cleaning = false; // objects deleted directly at the end of an input
    // A move made by the fuzzer itself: the collision events heard during it, by receiver, and the out events.
    bool watchingMove = false;
    std::vector<const qm::Object*> moveReceivers;
    std::vector<const qm::Object*> expectedReceivers;
    int outsHeard = 0;
    qm::Canvas& frame = store().frame;
    std::size_t glyphsRecorded = 0;
    qm::WorldManager& world = qm::WorldManager::instance();
};

template <class Base> class Tracked : public Base {
public:
    explicit Tracked(Record& record) : record(record) { record.object = this; }

    int draw() override {
        record.harness->noteDraw(record);
        return Base::draw();
    }
    ~Tracked() override { record.harness->noteDestruction(record); }
    int handleEvent(const qm::Event& event) override {
        std::optional<EventFacts> own;
        const EventFacts& facts = record.harness->factsOf(event, own);
        record.harness->noteEvent(record, facts);
        Base::handleEvent(event);
        record.harness->react(record, facts);
        return 0;
    }

private:
    Record& record;
};

float Harness::number() {
    const auto choice = input.ConsumeIntegral<std::uint8_t>();
    if (choice < std::size(Special)) {
        return Special[choice];
    }
    if (choice < 200) {
        return static_cast<float>(choice - 100) * 0.5f; // around the grid, in half cells
    }
    const auto bits = input.ConsumeIntegral<std::uint32_t>();
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

std::int32_t Harness::layer() {
    const auto choice = input.ConsumeIntegralInRange<int>(0, 9);
    if (choice <= 4) {
        return choice;
    }
    const std::int32_t outside[] = {-1, 5, std::numeric_limits<std::int32_t>::min(),
                                    std::numeric_limits<std::int32_t>::max()};
    return choice < 9 ? outside[choice - 5] : input.ConsumeIntegral<std::int32_t>();
}

qm::BoundingBox Harness::box() {
    switch (input.ConsumeIntegralInRange<int>(0, 3)) {
    case 0:
        return {};
    case 1:
        return {{-0.5f, -0.5f}, 1.0f, 1.0f};
    case 2:
        return {{-1.5f, -1.0f}, 3.0f, 2.0f};
    default:
        return {vec(), number(), number()};
    }
}

Record* Harness::pick() {
    if (live.empty()) {
        return nullptr;
    }
    return live[input.ConsumeIntegral<std::uint16_t>() % live.size()];
}

Record* Harness::create(bool view, qm::Solidity solidity, std::int32_t layer, Vec2 position, qm::BoundingBox box) {
    if (records.size() >= MaxObjectsPerInput) {
        return nullptr;
    }
    const bool room = worldCount < Capacity; // checked with the world after the operation
    Record& record = records.emplace_back();
    record.harness = this;
    record.serial = records.size() - 1;
    record.view = view;
    if (view) {
        new Tracked<qm::ViewObject>(record);
    } else {
        new Tracked<qm::Object>(record);
    }
    record.outsider = !room;
    record.entered = room ? ++entries : 0;
    if (room) {
        ++worldCount;
        inWorldOrder.push_back(&record);
    }
    record.liveIndex = live.size();
    live.push_back(&record);
    byObject[record.object] = &record;
    record.object->setSolidity(solidity);
    record.object->setLayer(layer);
    record.object->setPosition(position);
    record.object->setBox(box);
    return &record;
}

void Harness::createFromInput() {
    const bool view = input.ConsumeBool();
    const auto solidity = static_cast<qm::Solidity>(input.ConsumeIntegralInRange<int>(0, 2));
    const std::int32_t newLayer = layer();
    const Vec2 position = vec();
    Record* record = create(view, solidity, newLayer, position, box());
    if (!record) {
        return;
    }
    record->trigger = static_cast<Trigger>(input.ConsumeIntegralInRange<int>(0, static_cast<int>(Trigger::Any)));
    record->reaction = static_cast<Reaction>(input.ConsumeIntegralInRange<int>(0, static_cast<int>(Reaction::Retype)));
    record->partner = input.ConsumeIntegralInRange<std::size_t>(0, records.size() - 1);
    record->queuesOnDestruction = input.ConsumeBool();
    if (view) {
        auto* viewObject = static_cast<qm::ViewObject*>(record->object);
        viewObject->setCaption(Captions[input.ConsumeIntegralInRange<std::size_t>(0, std::size(Captions) - 1)]);
        viewObject->setBordered(input.ConsumeBool());
        viewObject->setAnchor(static_cast<qm::ScreenAnchor>(input.ConsumeIntegralInRange<std::int32_t>(-1, 9)));
    }
}

// Up to the limit and a few beyond it, all alike.
void Harness::fillWorld() {
    const int beyond = input.ConsumeIntegralInRange<int>(0, 3);
    const auto solidity = static_cast<qm::Solidity>(input.ConsumeIntegralInRange<int>(0, 2));
    const Vec2 position = vec();
    for (int outside = 0; worldCount < Capacity || outside < beyond;) {
        const Record* record = create(false, solidity, 2, position, {{-0.5f, -0.5f}, 1.0f, 1.0f});
        if (!record) {
            break;
        }
        outside += record->outsider ? 1 : 0;
    }
}

// Mirrors the world's promise: an object is queued once, and only while the deletion list has room.
void Harness::queue(Record& record) {
    world.queueDeletion(record.object);
    if (!record.pending && pendingCount < Capacity) {
        record.pending = true;
        ++pendingCount;
    }
}

// A child like its parent, made by a handler in the middle of a broadcast, a move or a collision.
void Harness::spawnFrom(const Record& parent) {
    if (spawns == MaxSpawnsPerInput) {
        return;
    }
    ++spawns;
    const qm::Object& object = *parent.object;
    if (Record* child =
            create(parent.view, object.getSolidity(), object.getLayer(), object.getPosition(), object.getBox())) {
        child->reaction = Reaction::Spawn;
        child->trigger = parent.trigger;
    }
}

void Harness::restartWorld() {
    world.shutdown();
    world.start();
    for (Record* record : live) {
        record->pending = false;
        if (!record->outsider || record->waiting) {
            record->forgotten = true;
            record->outsider = false;
            record->waiting = false;
        }
    }
    waiting.clear();
    pendingCount = 0;
    worldCount = 0;
    inWorldOrder.clear();
}

void Harness::admitWhenRoom(Record& record) {
    world.admitWhenRoom(record.object);
    if (record.outsider && !record.waiting) {
        record.waiting = true;
        waiting.push_back(&record);
    }
}

// What the update promises to those waiting: they enter in the order they asked, as far as the deletions made room.
void Harness::admitWaiting() {
    std::size_t admitted = 0;
    for (; admitted < waiting.size() && worldCount < Capacity; ++admitted) {
        Record& record = *waiting[admitted];
        record.outsider = false;
        record.waiting = false;
        record.entered = ++entries;
        ++worldCount;
        inWorldOrder.push_back(&record);
    }
    waiting.erase(waiting.begin(), waiting.begin() + static_cast<std::ptrdiff_t>(admitted));
}

void Harness::dropFromLive(Record& record) {
    Record* last = live.back();
    last->liveIndex = record.liveIndex;
    live[record.liveIndex] = last;
    live.pop_back();
    byObject.erase(record.object);
    record.object = nullptr;
}

void Harness::noteDestruction(Record& record) {
    require(record.object != nullptr, "an object is destroyed only once");
    require(record.pending || (updating && record.outsider && !record.waiting) || cleaning,
            "only queued objects, and during an update those made while the world was full and not waiting for room, "
            "are destroyed");
    // The destructor body runs while the object is still on the world's deletion list, as a game object's would.
    if (record.queuesOnDestruction && records[record.partner].object && !cleaning) {
        queue(records[record.partner]);
    }
    if (record.pending) {
        --pendingCount;
    }
    if (record.waiting) {
        waiting.erase(std::find(waiting.begin(), waiting.end(), &record));
    }
    record.pending = false;
    if (record.inWorld()) {
        --worldCount;
        someoneLeft = true;
    }
    dropFromLive(record);
}

const EventFacts& Harness::factsOf(const qm::Event& event, std::optional<EventFacts>& own) const {
    return &event == broadcastEvent ? *broadcastFacts : own.emplace(event);
}

void Harness::noteEvent(Record& record, const EventFacts& event) {
    require(record.inWorld(), "only objects in the world receive events");
    if (const EventCollision* collision = event.collision) {
        require(collision->mover != collision->other, "an object does not collide with itself");
        require(collision->mover == record.object || collision->other == record.object,
                "a collision event goes to the mover and the object it touches");
        for (const qm::Object* party : {collision->mover, collision->other}) {
            const auto found = byObject.find(party);
            require(found != byObject.end() && found->second->inWorld(), "both parties are alive and in the world");
        }
        if (watchingMove) {
            moveReceivers.push_back(record.object);
        }
    }
    if (event.out) {
        require(!qm::boxesIntersect(qm::worldBox(*record.object), world.getBounds()),
                "an object is told it is out only once its box has left the bounds");
        outsHeard += watchingMove ? 1 : 0;
    }
    if (event.broadcastKind()) {
        require(record.lastEvent != broadcasts, "a broadcast reaches each object once");
        record.lastEvent = broadcasts;
        ++received;
    }
}

bool triggers(Trigger trigger, const EventFacts& event) {
    switch (trigger) {
    case Trigger::Step:
        return event.step;
    case Trigger::Collision:
        return event.collisionType;
    case Trigger::Out:
        return event.out;
    case Trigger::Keyboard:
        return event.keyboard;
    case Trigger::Mouse:
        return event.mouse != nullptr;
    case Trigger::View:
        return event.view;
    case Trigger::Any:
        return true;
    }
    return false;
}

void Harness::react(Record& record, const EventFacts& event) {
    if (cleaning || !triggers(record.trigger, event)) {
        return;
    }
    qm::Object& object = *record.object;
    switch (record.reaction) {
    case Reaction::None:
        break;
    case Reaction::QueueSelf:
        queue(record);
        break;
    case Reaction::QueuePartner:
        if (records[record.partner].object) {
            queue(records[record.partner]);
        }
        break;
    case Reaction::Spawn:
        spawnFrom(record);
        break;
    case Reaction::FollowPointer:
        if (const qm::EventMouse* mouse = event.mouse) {
            object.setPosition(qm::DisplayManager::instance().pixelsToCells(mouse->position));
        }
        break;
    case Reaction::Solidity:
        object.setSolidity(static_cast<qm::Solidity>((static_cast<int>(object.getSolidity()) + 1) % 3));
        break;
    case Reaction::Bounce: {
        const Vec2 velocity = object.getVelocity();
        object.setVelocity({-velocity.x, -velocity.y});
        break;
    }
    case Reaction::Layer:
        object.setLayer(qm::wrappingAdd(object.getLayer(), 1));
        break;
    case Reaction::Retype:
        object.setType(object.getType() == "mouse" ? "Trap" : "mouse");
        break;
    }
}

void Harness::noteDraw(Record& record) {
    require(drawing, "objects are drawn only by the world's draw pass");
    require(record.inWorld(), "only objects in the world are drawn");
    const std::int32_t drawnLayer = record.object->getLayer();
    require(drawnLayer >= qm::WorldManager::LowestLayer && drawnLayer <= qm::WorldManager::HighestLayer,
            "objects on layers outside 0 to 4 are never drawn");
    require(drawnLayer >= lastLayerDrawn, "layers are drawn lowest first");
    require(record.lastDrawn != drawPasses, "a draw pass draws an object once");
    lastLayerDrawn = drawnLayer;
    record.lastDrawn = drawPasses;
    // Each object also marks the one cell the display would put its centre in, to check cells against glyphs.
    const qm::BoundingBox view = world.getViewport();
    const Vec2 at = record.object->getPosition();
    frame.record({at.x - view.corner.x, at.y - view.corner.y}, static_cast<char>('a' + record.serial % 26),
                 static_cast<qm::Color>(record.serial % 8));
    ++glyphsRecorded;
}

// Straight into the frame, at any position at all; the display's canvas is as its last check found it.
void Harness::recordGlyph(Vec2 position) {
    frame.record(position, '#', qm::Color::Yellow);
    ++glyphsRecorded;
    checkFrame();
}

void Harness::broadcast(qm::Event& event) {
    const std::int32_t inWorld = worldCount;
    ++broadcasts;
    received = 0;
    broadcastEvent = &event;
    broadcastFacts.emplace(event);
    const int handed = world.broadcastEvent(event);
    broadcastEvent = nullptr;
    require(handed == inWorld, "a broadcast counts the objects in the world when it starts");
    require(received == inWorld, "a broadcast reaches every object in the world, and none made during it");
}

// What the next update must destroy: the queued, and those made while the world was full that do not wait for room.
bool dueForDeletion(const Record& record) {
    return record.pending || (record.outsider && !record.waiting);
}

void Harness::update() {
    std::vector<std::size_t> queued;
    for (const Record* record : live) {
        if (dueForDeletion(*record)) {
            queued.push_back(record->serial);
        }
    }
    updating = true;
    world.update();
    updating = false;
    admitWaiting();
    checkQueuedBefore(queued);
}

// Whatever was queued before the update, and every object made while the world was full that is not waiting for
// room, is gone after it.
void Harness::checkQueuedBefore(const std::vector<std::size_t>& queued) {
    for (const std::size_t serial : queued) {
        require(records[serial].object == nullptr, "objects queued before an update are destroyed by it");
    }
    for (const Record* record : live) {
        require(!record->outsider || record->waiting,
                "an object made while the world was full does not outlive the next update unless it waits for room");
    }
}

void Harness::drawFrame() {
    qm::DisplayManager::instance().presentFrame(); // the display's own frame starts empty, as in the game loop
    frame.clear();
    glyphsRecorded = 0;
    ++drawPasses;
    drawing = true;
    lastLayerDrawn = qm::WorldManager::LowestLayer;
    world.draw();
    drawing = false;
    checkDrawPass();
    checkFrame();
    checkCells(qm::DisplayManager::instance().canvas()); // what the objects themselves drew
}

bool finite(const qm::BoundingBox& box) {
    return std::isfinite(box.corner.x) && std::isfinite(box.corner.y) && std::isfinite(box.width) &&
           std::isfinite(box.height);
}

bool contains(const qm::BoundingBox& area, Vec2 point) {
    return area.width >= 0.0f && area.height >= 0.0f && point.x >= area.corner.x &&
           point.x <= area.corner.x + area.width && point.y >= area.corner.y && point.y <= area.corner.y + area.height;
}

// Every object that must be seen was drawn: view objects always, others whose box has its corner in the viewport.
void Harness::checkDrawPass() {
    const qm::BoundingBox view = world.getViewport();
    for (const Record* record : live) {
        const std::int32_t objectLayer = record->object->getLayer();
        if (!record->inWorld() || objectLayer < qm::WorldManager::LowestLayer ||
            objectLayer > qm::WorldManager::HighestLayer) {
            continue;
        }
        const qm::BoundingBox box = qm::worldBox(*record->object);
        const bool mustShow = record->view || (finite(view) && finite(box) && box.width >= 0.0f && box.height >= 0.0f &&
                                               contains(view, box.corner));
        require(!mustShow || record->lastDrawn == drawPasses, "a visible object on layers 0 to 4 is drawn");
    }
}

// The cells a glyph at this position may land on: the nearest and, for positions about half-way, its neighbour.
bool nearCell(Vec2 position, int column, int row) {
    const double x = position.x, y = position.y;
    return std::isfinite(x) && std::isfinite(y) && std::fabs(x - column) <= 0.6 && std::fabs(y - row) <= 0.6;
}

void Harness::checkFrame() {
    require(frame.glyphs().size() == glyphsRecorded, "the frame keeps every glyph drawn, in order");
    checkCells(frame);
}

void Harness::checkCells(const qm::Canvas& canvas) {
    // A drawn cell is explained by a glyph of its character and colour near it: a glyph never lands far off, nor
    // anywhere when its position is not a number. Marking cells from the glyphs' side costs no allocation a check.
    constexpr int Cells = qm::Canvas::Columns * qm::Canvas::Rows;
    const auto index = [](int column, int row) { return static_cast<std::size_t>(row * qm::Canvas::Columns + column); };
    const std::vector<qm::Canvas::Cell>& cells = canvas.allCells();
    std::array<bool, Cells> explained{};
    for (const auto& glyph : canvas.glyphs()) {
        if (!std::isfinite(glyph.position.x) || !std::isfinite(glyph.position.y)) {
            continue;
        }
        const int column = static_cast<int>(std::lround(std::fmax(-2.0f, std::fmin(glyph.position.x, 90.0f))));
        const int row = static_cast<int>(std::lround(std::fmax(-2.0f, std::fmin(glyph.position.y, 30.0f))));
        for (int c = std::max(column - 1, 0); c <= std::min(column + 1, qm::Canvas::Columns - 1); ++c) {
            for (int r = std::max(row - 1, 0); r <= std::min(row + 1, qm::Canvas::Rows - 1); ++r) {
                const qm::Canvas::Cell& cell = cells[index(c, r)];
                if (nearCell(glyph.position, c, r) && cell.character == glyph.character && cell.color == glyph.color) {
                    explained[index(c, r)] = true;
                }
            }
        }
    }
    for (std::size_t i = 0; i < cells.size(); ++i) {
        require(!cells[i].drawn || explained[i], "a drawn cell holds a glyph drawn at or next to it");
    }
    const std::string text = canvas.text();
    require(text.size() == static_cast<std::size_t>((qm::Canvas::Columns + 1) * qm::Canvas::Rows),
            "the frame reads as 24 lines of 80 cells");
}

// The world holds exactly the objects that entered it and are neither destroyed nor forgotten, in the order made.
void Harness::checkWorld() {
    const qm::ObjectGroup objects = world.listObjects();
    require(objects.size() <= Capacity, "never more objects in the world than its limit");
    require(objects.size() == worldCount, "the world holds every object that entered it and is still alive");
    require(world.hasRoom() == (worldCount < Capacity), "the world has room while it holds fewer than its limit");
    if (someoneLeft) {
        inWorldOrder.erase(std::remove_if(inWorldOrder.begin(), inWorldOrder.end(),
                                          [](const Record* record) { return !record->inWorld(); }),
                           inWorldOrder.end());
        someoneLeft = false;
    }
    require(inWorldOrder.size() == static_cast<std::size_t>(worldCount), "the fuzzer lists whatever it counts in the world");
    // A pointer comparison a member: with a full world a lookup each would cost more than most operations.
    for (std::int32_t i = 0; i < objects.size(); ++i) {
        if (objects[i] != inWorldOrder[static_cast<std::size_t>(i)]->object) {
            reportMisplaced(objects);
        }
    }
    require(pendingCount >= 0 && pendingCount <= Capacity, "the deletion list stays within its limit");
}

// Which promise a world that differs from the records broke.
void Harness::reportMisplaced(const qm::ObjectGroup& objects) {
    std::uint64_t previous = 0;
    for (std::int32_t i = 0; i < objects.size(); ++i) {
        const auto found = byObject.find(objects[i]);
        require(found != byObject.end(), "no destroyed object is reachable through the world");
        require(found->second->inWorld(), "no forgotten object is reachable through the world");
        require(found->second->entered > previous, "the world keeps its objects in the order they entered");
        previous = found->second->entered;
    }
    require(false, "the world holds exactly the objects in it, in the order they entered");
}

void Harness::queryWorld(Record* record) {
    if (!record) {
        return;
    }
    // What testing every object in the world finds, in the world's order: the index may neither miss nor add one.
    const Vec2 destination = vec();
    const qm::ObjectGroup touched = world.collisionsAt(record->object, destination);
    const qm::BoundingBox moved = qm::worldBox(*record->object, destination);
    std::int32_t matched = 0;
    for (const Record* candidate : inWorldOrder) {
        const qm::Object* other = candidate->object;
        if (candidate->inWorld() && other != record->object && other->getSolidity() != qm::Solidity::Intangible &&
            qm::boxesIntersect(moved, qm::worldBox(*other))) {
            require(matched < touched.size() && touched[matched] == other,
                    "collisions are exactly what testing every object in the world finds, in the world's order");
            ++matched;
        }
    }
    require(matched == touched.size(), "collisions are only with tangible objects in the world that touch the box");
    const std::string& type = Types[input.ConsumeIntegralInRange<std::size_t>(0, std::size(Types) - 1)];
    const std::vector<qm::Object*> found = world.findByType(type);
    std::size_t matching = 0;
    for (const Record* candidate : live) {
        matching += candidate->inWorld() && candidate->object->hasType(type) ? 1 : 0;
    }
    require(found.size() == matching, "findByType finds every object of the type in the world");
    for (qm::Object* object : found) {
        require(byObject.count(object) && object->getType() == type, "findByType finds live objects of the type");
    }
}

// The mover and each object it touches at the destination hear of the move, mover first, in the world's order; the
// mover is told it is out when the move takes its box out of the bounds, and only then. No handler moves or reshapes
// an object, so its box after the move is the one at the destination.
void Harness::moveWatched(Record& record, Vec2 destination) {
    qm::Object& object = *record.object;
    const qm::BoundingBox bounds = world.getBounds();
    const bool wasInside = qm::boxesIntersect(qm::worldBox(object), bounds);
    expectedReceivers.clear();
    if (object.getSolidity() != qm::Solidity::Intangible) {
        for (const qm::Object* other : world.collisionsAt(&object, destination)) {
            expectedReceivers.push_back(&object);
            expectedReceivers.push_back(other);
        }
    }
    moveReceivers.clear();
    outsHeard = 0;
    watchingMove = true;
    const int moved = world.tryMove(&object, destination);
    watchingMove = false;
    require(moveReceivers == expectedReceivers,
            "a move tells the mover and each object it touches, in the world's order, the mover first");
    const bool left = moved == 0 && wasInside && !qm::boxesIntersect(qm::worldBox(object), bounds);
    require(outsHeard == (left ? 1 : 0), "a move that takes an object's box out of the bounds tells it so once");
}

// What is queued goes through the deletion pass; the rest is deleted directly, as the world's own destructor does at
// exit: queuing a full world again would scan its lists a million times. With nothing due, that update is left out:
// it would only move objects, as the input's own updates do, and a full world of movers (NaN positions never equal
// themselves, so they always move) costs the world's collision test a million pairs an update.
void Harness::cleanUp() {
    if (std::any_of(live.begin(), live.end(), [](const Record* record) { return dueForDeletion(*record); })) {
        update();
        checkWorld();
    }
    cleaning = true;
    restartWorld();
    while (!live.empty()) {
        delete live.back()->object;
    }
    require(world.listObjects().size() == 0, "the world is empty once every object is destroyed");
    cleaning = false;
}

// Filling the world makes a thousand objects, each scanned for in the world's lists when it goes, some hundred times
// the cost of an input without it; one code of 256, and none that mutations favour, keeps such inputs few.
Operation Harness::operation() {
    constexpr std::uint8_t FillCode = 0xa5;
    const auto code = input.ConsumeIntegral<std::uint8_t>();
    return code == FillCode ? Operation::Fill : static_cast<Operation>(code % static_cast<int>(Operation::Fill));
}

void Harness::step() {
    const Operation next = operation();
    Record* record =
        next == Operation::Create || next == Operation::Fill || next == Operation::Admit ? nullptr : pick();
    switch (next) {
    case Operation::Create:
        createFromInput();
        break;
    case Operation::Fill:
        fillWorld();
        break;
    case Operation::Step: {
        qm::EventStep event;
        broadcast(event);
        break;
    }
    case Operation::Keyboard: {
        EventKeyboard event;
        event.key = static_cast<qm::KeyCode>(input.ConsumeIntegral<std::int32_t>());
        broadcast(event);
        break;
    }
    case Operation::Mouse: {
        qm::EventMouse event;
        event.action = static_cast<qm::MouseAction>(input.ConsumeIntegralInRange<int>(0, 1));
        event.button = static_cast<qm::MouseButton>(input.ConsumeIntegralInRange<int>(-1, 2));
        event.position = vec();
        broadcast(event);
        break;
    }
    case Operation::View: {
        qm::EventView event(Captions[input.ConsumeIntegralInRange<std::size_t>(0, std::size(Captions) - 1)],
                            input.ConsumeIntegral<std::int32_t>());
        event.relative = input.ConsumeBool();
        broadcast(event);
        break;
    }
    case Operation::Update:
        update();
        break;
    case Operation::Draw:
        drawFrame();
        break;
    case Operation::Restart:
        restartWorld();
        break;
    case Operation::Bounds:
        world.setBounds(box());
        break;
    case Operation::Viewport:
        world.setViewport(box());
        break;
    case Operation::Query:
        queryWorld(record);
        break;
    case Operation::Glyph:
        recordGlyph(vec());
        break;
    case Operation::Admit: // as an object that must be shown asks right after it is made, in a full world or not
        if (!records.empty() && records.back().object) {
            admitWhenRoom(records.back());
        }
        break;
    default:
        if (record) {
            change(next, *record);
        }
    }
    checkWorld();
}

// The operations on one object.
void Harness::change(Operation operation, Record& record) {
    qm::Object& object = *record.object;
    switch (operation) {
    case Operation::Position:
        object.setPosition(vec());
        break;
    case Operation::Velocity:
        object.setVelocity(vec());
        break;
    case Operation::DirectionAndSpeed:
        object.setDirection(vec());
        object.setSpeed(number());
        break;
    case Operation::Box:
        object.setBox(box());
        break;
    case Operation::Type:
        object.setType(Types[input.ConsumeIntegralInRange<std::size_t>(0, std::size(Types) - 1)]);
        break;
    case Operation::Layer:
        object.setLayer(layer());
        break;
    case Operation::Solidity:
        object.setSolidity(static_cast<qm::Solidity>(input.ConsumeIntegralInRange<int>(0, 2)));
        break;
    case Operation::Queue: {
        const bool twice = input.ConsumeBool();
        queue(record);
        if (twice) {
            queue(record);
        }
        break;
    }
    case Operation::Move:
        if (record.inWorld()) { // the world moves only its own objects
            moveWatched(record, vec());
        }
        break;
    case Operation::Sprite:
        object.assignSprite(SpriteLabels[input.ConsumeIntegralInRange<std::size_t>(0, std::size(SpriteLabels) - 1)]);
        break;
    default:
        break;
    }
}

void Harness::run() {
    while (input.remaining_bytes() > 0) {
        step();
    }
    cleanUp();
}

void startWorld() {
    qm::WorldManager& world = qm::WorldManager::instance();
    world.start();
    const qm::BoundingBox screen{{0.0f, 0.0f}, qm::Canvas::Columns, qm::Canvas::Rows};
    world.setBounds(screen);
    world.setViewport(screen);
}

// Sprites of every shape an object may show: one cell, two frames, a frame text cut short, no frames.
void loadSprites() {
    qm::ResourceManager& resources = qm::ResourceManager::instance();
    resources.start();
    const std::pair<const char*, const char*> sprites[] = {
        {"dot", "1\n1\n1\n1\nred\n*\n"},
        {"two", "2\n3\n2\n2\ngreen\nabc\ndef\nghi\njkl\n"},
        {"short", "1\n4\n3\n1\nblue\nab\n"},
        {"none", ""},
    };
    for (const auto& [label, text] : sprites) {
        std::istringstream in(text);
        require(resources.loadSprite(in, label) == 0, "the fuzzer's few sprites fit in the sprite table");
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    loadSprites();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    startWorld();
    FuzzedDataProvider input(data, size);
    Harness harness(input);
    harness.run();
    return 0;
}
