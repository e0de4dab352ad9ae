// The page's copy of the program's log in the browser's console: every line of a log that rolls over several times
// within one frame arrives once and in order; the game's "Run time" lines, thirty a second, stay out of the console
// unless the address asks for them with ?runtime.
//
// QM_WEB_SITE names the game's built site, QM_WEB_LOG_FLOOD_SITE that of tests/web/log-flood.
'use strict';

const assert = require('node:assert/strict');
const {withSite, pass, run, sleep, waitForText, waitForExit, waitForLines} = require('./browser');

const FloodLines = 30000;
const RunTimeLine = /Run time: \d+$/;

async function everyLineAcrossRollOvers() {
    await withSite(process.env.QM_WEB_LOG_FLOOD_SITE, {width: 1024, height: 820}, async (page, session) => {
        assert.equal(await waitForExit(page, 120), 0);
        const lines = await waitForLines(session, /Flood line \d+$/, FloodLines, 60);
        const numbers = lines.map(line => Number(/(\d+)$/.exec(line)[1]));
        assert.equal(numbers.length, FloodLines, numbers.length + ' of ' + FloodLines + ' lines in the console');
        const outOfPlace = numbers.findIndex((number, index) => number !== index);
        assert.equal(outOfPlace, -1, 'line ' + outOfPlace + ' of the console is flood line ' + numbers[outOfPlace]);
        assert.deepEqual(session.errors, []);
        pass('all ' + FloodLines + ' lines of a log rolling over every 64 KiB reach the console, in order');
    });
}

// The console's lines over two seconds of the title screen, at the address given.
async function titleConsole(address) {
    let log = null;
    await withSite(process.env.QM_WEB_SITE, {width: 1024, height: 820}, async (page, session) => {
        await waitForText(page, '[I]   Instructions');
        await sleep(2000);
        assert.deepEqual(session.errors, []);
        log = session.log.slice();
    }, address);
    return log;
}

async function runTimesOnlyWhenAsked() {
    const quiet = await titleConsole('/');
    assert.ok(quiet.some(line => line.endsWith('Started running game manager')), 'the log does not reach the console');
    assert.deepEqual(quiet.filter(line => RunTimeLine.test(line)), [], '"Run time" lines in the console unasked');
    const asked = await titleConsole('/?runtime');
    const runTimes = asked.filter(line => RunTimeLine.test(line)).length;
    assert.ok(runTimes >= 20, runTimes + ' "Run time" lines in two seconds with ?runtime');
    pass('"Run time" lines stay out of the console, and ' + runTimes + ' come with ?runtime');
}

async function main() {
    await everyLineAcrossRollOvers();
    await runTimesOnlyWhenAsked();
}

run(main);
