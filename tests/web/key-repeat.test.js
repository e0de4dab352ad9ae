// The page's key repeat: a held key's repeats (keydown events with repeat set) are no new presses unless the address
// asks for key repeat with ?repeat; a tapped key is a press each time either way.
//
// QM_WEB_SITE names the built site of tests/web/key-repeat.
'use strict';

const assert = require('node:assert/strict');
const {withSite, pass, run, waitForExit, waitForLines} = require('./browser');

const Repeats = 5;
const Taps = 4;
const PressedLetter = /Pressed ([A-Z])$/;

const Cases = [
    {address: '/', repeat: 'off', heldPresses: 1},
    {address: '/?repeat=0', repeat: 'off', heldPresses: 1},
    {address: '/?repeat', repeat: 'on', heldPresses: 1 + Repeats},
];

// Holds A through its repeats, taps B, then ends the program with Escape: how many presses of each it logged, and
// how many repeats the browser sent.
async function pressesLogged(address, repeat) {
    let counts = null;
    await withSite(process.env.QM_WEB_SITE, {width: 1024, height: 820}, async (page, session) => {
        const ready = await waitForLines(session, /Ready, key repeat (on|off)$/, 1, 20);
        assert.ok(ready[0].endsWith(repeat), `at ${address}: "${ready[0]}"`);
        await page.evaluate(() => {
            window.repeatsSent = 0;
            window.addEventListener('keydown', event => { window.repeatsSent += event.repeat ? 1 : 0; });
        });
        // Puppeteer sends a press of a key it holds down already as a repeat.
        for (let down = 0; down <= Repeats; ++down) {
            await page.keyboard.down('KeyA');
        }
        await page.keyboard.up('KeyA');
        for (let tap = 0; tap < Taps; ++tap) {
            await page.keyboard.press('KeyB');
        }
        await page.keyboard.press('Escape');
        assert.equal(await waitForExit(page, 20), 0);
        // Escape, the one key not a letter, is logged last: every press before it is in the console by then.
        await waitForLines(session, /Pressed key \d+$/, 1, 10);
        assert.deepEqual(session.errors, []);
        const letters = session.log.map(line => PressedLetter.exec(line)).filter(Boolean).map(match => match[1]);
        counts = {
            A: letters.filter(letter => letter === 'A').length,
            B: letters.filter(letter => letter === 'B').length,
            repeatsSent: await page.evaluate(() => window.repeatsSent),
        };
    }, address);
    return counts;
}

async function main() {
    for (const {address, repeat, heldPresses} of Cases) {
        const counts = await pressesLogged(address, repeat);
        assert.deepEqual(counts, {A: heldPresses, B: Taps, repeatsSent: Repeats}, `at ${address}`);
        const held = heldPresses === 1 ? '1 press' : heldPresses + ' presses';
        pass(`at ${address}, key repeat ${repeat}: A held through ${Repeats} repeats is ${held}, ` +
             `B tapped ${Taps} times is ${Taps} presses`);
    }
}

run(main);
