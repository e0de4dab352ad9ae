// The example game's web page in a headless Chromium: it starts and draws, a held arrow key moves the basket for as
// long as it is down (the game asks for key releases), losing the focus releases it, and Escape ends the program
// with exit code 0.
//
// QM_WEB_SITE names the example's built site.
'use strict';

const assert = require('node:assert/strict');
const {withSite, pass, run, sleep, screenText, exitCode, waitForText, waitForExit} = require('./browser');

const Basket = '\\___/';

async function basketColumn(page) {
    const line = (await screenText(page)).split('\n').find(row => row.includes(Basket));
    assert.ok(line, 'no basket on the screen');
    return line.indexOf(Basket);
}

async function main() {
    await withSite(process.env.QM_WEB_SITE, {width: 1024, height: 820}, async (page, session) => {
        await waitForText(page, Basket);
        const screen = await waitForText(page, 'Lives');
        assert.ok(screen.includes('Score'), 'no score on the screen:\n' + screen);
        assert.ok(session.log.length > 0, 'the log does not reach the console');
        pass('the example starts in the page, its log in the console');

        const start = await basketColumn(page);
        await page.keyboard.down('ArrowLeft');
        await sleep(400);
        const held = await basketColumn(page);
        assert.ok(held < start - 2, `the basket went from ${start} to ${held} while Left was held`);
        await sleep(300);
        assert.ok((await basketColumn(page)) < held, 'the basket stopped while Left was still held');
        pass('a held arrow key keeps the basket moving');

        // The window loses the focus while the key is down: the key counts as let go.
        await page.evaluate(() => window.dispatchEvent(new FocusEvent('blur')));
        await sleep(200);
        const released = await basketColumn(page);
        await sleep(400);
        assert.equal(await basketColumn(page), released, 'the basket goes on moving after the focus was lost');
        await page.keyboard.up('ArrowLeft');
        pass('losing the focus releases the held key');

        assert.equal(await exitCode(page), null);
        await page.keyboard.press('Escape');
        assert.equal(await waitForExit(page), 0);
        assert.deepEqual(session.errors, []);
        pass('Escape ends the program with exit code 0, no errors on the page');
    });
}

run(main);
