// The game's web page played end to end in a headless Chromium, as a player would: the title, the instructions and
// back, the play field and its heads-up line, a glue trap bought and placed by clicks, waves sent by clicks, mice
// walking, the game-over picture after the escapes, and C, which ends the program with exit code 0. A screenshot
// shows every cell's glyph where screenText puts it and the path in blue. The page is shown smaller than the game's
// 1024 x 768 pixels and at a device pixel ratio of 1.5, then 2, so clicks must be mapped to the game's pixels.
//
// QM_WEB_SITE names the built site (build-web/site). The site is served here on 127.0.0.1.
'use strict';

const assert = require('node:assert/strict');
const {withSite, pass, run, sleep, screenText, exitCode, waitForText, waitForExit, shownCells} = require('./browser');

const Columns = 80;
const Rows = 24;
const GameWidth = 1024;
const GameHeight = 768;

// Where the middle of a cell is on the page, through the canvas's place and size there.
async function pagePointOf(page, column, row) {
    const box = await page.evaluate(() => {
        const rect = document.getElementById('qm-canvas').getBoundingClientRect();
        return {left: rect.left, top: rect.top, width: rect.width, height: rect.height};
    });
    return {x: box.left + (column + 0.5) * (GameWidth / Columns) * box.width / GameWidth,
            y: box.top + (row + 0.5) * (GameHeight / Rows) * box.height / GameHeight};
}

async function movePointer(page, column, row) {
    const point = await pagePointOf(page, column, row);
    await page.mouse.move(point.x, point.y);
}

async function clickCell(page, column, row) {
    const point = await pagePointOf(page, column, row);
    await page.mouse.move(point.x, point.y);
    await page.mouse.click(point.x, point.y);
}

// The first cell of a text on the screen.
function cellOf(screen, text) {
    const lines = screen.split('\n');
    for (let row = 0; row < lines.length; ++row) {
        const column = lines[row].indexOf(text);
        if (column >= 0) {
            return {column, row};
        }
    }
    throw new Error('"' + text + '" is not on the screen:\n' + screen);
}

function checkPictureAgainstText(cells, screen) {
    const lines = screen.split('\n');
    const wrong = [];
    for (let row = 0; row < Rows; ++row) {
        for (let column = 0; column < Columns; ++column) {
            const character = lines[row][column];
            const lit = cells[row * Columns + column].lit > 0;
            // A glyph drawn with no pixels inside its cell (such as '.' or '_' may come close to) would be missed
            // only if it were blank: every glyph of the game lights some.
            if (lit !== (character !== ' ')) {
                wrong.push(`(${column}, ${row}) '${character}' ${lit ? 'lit' : 'dark'}`);
            }
        }
    }
    assert.deepEqual(wrong, [], 'cells shown otherwise than screenText says:\n' + screen);
}

async function main() {
    // Smaller than the game's pixels, at a fractional pixel ratio: clicks must be mapped back.
    await withSite(process.env.QM_WEB_SITE, {width: 840, height: 700, deviceScaleFactor: 1.5}, async (page, session) => {
        await waitForText(page, '[I]   Instructions');
        assert.equal(await exitCode(page), null);
        const canvasSize = await page.evaluate(() => {
            const canvas = document.getElementById('qm-canvas');
            return {width: canvas.width, height: canvas.height, shown: canvas.getBoundingClientRect().width};
        });
        assert.ok(canvasSize.shown < GameWidth, 'the canvas is shown at ' + canvasSize.shown + ' pixels');
        assert.equal(canvasSize.width, Math.round(canvasSize.shown * 1.5), 'the canvas is not drawn at the pixel ratio');
        const title = await screenText(page);
        assert.equal(title.split('\n').length, Rows);
        assert.ok(title.split('\n').every(line => line.length === Columns), 'screenText lines are not 80 long');
        assert.ok(session.log.includes('Started running game manager') || session.log.some(line => line.endsWith('Started running game manager')),
                  'the log does not reach the console');
        assert.ok(!session.log.some(line => /Run time: \d+$/.test(line)), '"Run time" lines in the console');
        const firstFrame = await page.evaluate(() => window.quillmote.firstFrameMilliseconds());
        pass('the title screen, 24 lines of 80 characters, the log in the console; the first frame ' +
             Math.round(firstFrame) + ' ms after the page started loading');

        // Another pixel ratio, the page's size kept (as zooming or moving to another screen does): the canvas is
        // drawn again at the new ratio; the screenshot below is taken at it.
        await page.setViewport({width: 840, height: 700, deviceScaleFactor: 2});
        await sleep(300);
        const redrawn = await page.evaluate(() => document.getElementById('qm-canvas').width);
        assert.equal(redrawn, Math.round(canvasSize.shown * 2), 'the canvas does not follow the new pixel ratio');
        pass('the canvas follows a change of the pixel ratio');

        await page.keyboard.press('KeyI');
        await waitForText(page, 'HOW TO PLAY');
        await page.keyboard.press('KeyB');
        await waitForText(page, '[P]   Play');
        await page.keyboard.press('KeyP');
        let screen = await waitForText(page, '|Points 100|');
        assert.ok(screen.includes('|HP 100|') && screen.includes('|Wave 0|'), 'the heads-up line is not whole:\n' + screen);
        pass('I, B and P lead through the instructions to the play field and its heads-up line');

        // A pixel in from each cell's edges, where scaling blurs neighbours together.
        const cells = await shownCells(page, {inset: 1, litAbove: 96, fileName: 'quillmote-web-play-field.png'});
        checkPictureAgainstText(cells, screen);
        const pathRow = cellOf(screen, '====').row;
        const pathCells = cells.slice(pathRow * Columns, (pathRow + 1) * Columns).filter(cell => cell.lit > 0);
        assert.ok(pathCells.length > 20 && pathCells.every(cell => cell.blue > cell.lit / 2),
                  'the path on row ' + pathRow + ' is not drawn in blue');
        pass('a screenshot shows each glyph where screenText puts it, the path in blue');

        // A glue trap: its button, then a free spot above the path.
        const glue = cellOf(screen, 'GLUE');
        await clickCell(page, glue.column + 1, glue.row);
        screen = await waitForText(page, '|Points 80|');
        // The held trap follows the pointer from the next frame on; a click then drops it. The pointer moves off
        // afterwards, as its own cross is drawn over the trap's middle.
        await movePointer(page, 20, 6);
        await sleep(200);
        await clickCell(page, 20, 6);
        await sleep(100);
        await movePointer(page, 40, 2);
        await sleep(300);
        screen = await screenText(page);
        assert.equal(screen.split('\n')[6].substring(19, 22), '(~)', 'no glue trap where clicked:\n' + screen);
        pass('a glue trap bought and placed by clicks');

        const send = cellOf(screen, 'SEND');
        for (let wave = 0; wave < 8; ++wave) {
            await clickCell(page, send.column + 1, send.row);
            await sleep(100);
        }
        await waitForText(page, '|Wave 8|', 10);
        await waitForText(page, '~@>', 30);
        const before = (await screenText(page)).split('\n').slice(0, 17).join('\n');
        const framesBefore = await page.evaluate(() => window.quillmote.framesPresented());
        const started = Date.now();
        await sleep(2000);
        const framesPerSecond = ((await page.evaluate(() => window.quillmote.framesPresented())) - framesBefore) /
                                ((Date.now() - started) / 1000);
        const after = (await screenText(page)).split('\n').slice(0, 17).join('\n');
        assert.notEqual(after, before, 'the mice do not walk');
        assert.ok(framesPerSecond > 20 && framesPerSecond < 32, framesPerSecond + ' frames a second');
        pass('eight clicks send eight waves, the mice walk, at ' + framesPerSecond.toFixed(1) + ' frames a second');

        for (let wave = 0; wave < 4; ++wave) {
            await clickCell(page, send.column + 1, send.row);
            await sleep(100);
        }
        screen = await waitForText(page, 'Press C to close', 150);
        assert.equal(await exitCode(page), null);
        await page.keyboard.press('KeyX');
        await sleep(300);
        assert.equal(await exitCode(page), null, 'a key other than C ended the game');
        await page.keyboard.press('KeyC');
        assert.equal(await waitForExit(page), 0);
        const status = await page.$eval('#qm-status', element => element.textContent);
        assert.match(status, /game is over.*[Rr]eload/, 'the page does not say how to play again: ' + status);
        const frames = await page.evaluate(() => window.quillmote.framesPresented());
        await sleep(300);
        assert.equal(await page.evaluate(() => window.quillmote.framesPresented()), frames, 'frames go on after C');
        pass('the game-over picture after the escapes, and C ends the game with exit code 0');

        assert.deepEqual(session.errors, []);
        pass('no errors on the page');
    });
}

run(main);
