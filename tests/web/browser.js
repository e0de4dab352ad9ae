// What the browser tests share: the site served on 127.0.0.1, a fresh headless Chromium on it, and the page's
// test hooks (window.quillmote).
'use strict';

const fs = require('node:fs');
const http = require('node:http');
const os = require('node:os');
const path = require('node:path');
const puppeteer = require('puppeteer-core');

const Chromium = process.env.QM_CHROMIUM || '/usr/bin/chromium';
const Columns = 80;
const Rows = 24;
const ContentTypes = {'.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm',
                      '.ttf': 'font/ttf', '.data': 'application/octet-stream'};

function serve(root) {
    const server = http.createServer((request, response) => {
        const name = decodeURIComponent(new URL(request.url, 'http://localhost').pathname);
        const file = path.join(root, name === '/' ? 'index.html' : path.normalize(name));
        if (!file.startsWith(root) || !fs.existsSync(file) || !fs.statSync(file).isFile()) {
            response.writeHead(404).end();
            return;
        }
        response.writeHead(200, {'Content-Type': ContentTypes[path.extname(file)] || 'application/octet-stream'});
        fs.createReadStream(file).pipe(response);
    });
    return new Promise(resolve => server.listen(0, '127.0.0.1', () => resolve(server)));
}

// Runs body(page, session) on the site's page (at the address's path and query, "/" by default) in a browser of its
// own; errors on the page and failed requests are gathered in session.errors, console lines in session.log.
async function withSite(site, viewport, body, address = '/') {
    if (!site || !fs.existsSync(path.join(site, 'index.html'))) {
        throw new Error('no built site at "' + site + '"');
    }
    const server = await serve(path.resolve(site));
    const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'quillmote-chromium-'));
    const browser = await puppeteer.launch({
        executablePath: Chromium,
        headless: true,
        args: ['--headless', '--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run',
               '--disable-background-networking', '--disable-component-update', '--disable-sync',
               '--user-data-dir=' + profile],
    });
    try {
        const page = await browser.newPage();
        const session = {errors: [], log: []};
        page.on('pageerror', error => session.errors.push(error.message));
        page.on('console', message => session.log.push(message.text()));
        page.on('requestfailed', request => session.errors.push('request failed: ' + request.url()));
        await page.setViewport(viewport);
        await page.goto(`http://127.0.0.1:${server.address().port}${address}`);
        await body(page, session);
    } finally {
        await browser.close();
        server.close();
        fs.rmSync(profile, {recursive: true, force: true});
    }
}

let passed = 0;
function pass(what) {
    passed += 1;
    console.log('ok ' + passed + ' - ' + what);
}

function run(main) {
    main().catch(error => {
        console.error('not ok - ' + (error.stack || error));
        process.exit(1);
    });
}

const sleep = milliseconds => new Promise(resolve => setTimeout(resolve, milliseconds));

function screenText(page) {
    return page.evaluate(() => window.quillmote.screenText());
}

function exitCode(page) {
    return page.evaluate(() => window.quillmote.exitCode());
}

async function waitForText(page, text, seconds = 20) {
    const until = Date.now() + seconds * 1000;
    for (;;) {
        const screen = await screenText(page);
        if (screen.includes(text)) {
            return screen;
        }
        if (Date.now() > until) {
            throw new Error('"' + text + '" never shown; the screen:\n' + screen);
        }
        await sleep(50);
    }
}

async function waitForExit(page, seconds = 5) {
    const until = Date.now() + seconds * 1000;
    while ((await exitCode(page)) === null && Date.now() < until) {
        await sleep(50);
    }
    return exitCode(page);
}

// The console's lines that match the pattern, once there are count of them or the seconds are up.
async function waitForLines(session, pattern, count, seconds) {
    const until = Date.now() + seconds * 1000;
    let lines = session.log.filter(line => pattern.test(line));
    while (lines.length < count && Date.now() < until) {
        await sleep(200);
        lines = session.log.filter(line => pattern.test(line));
    }
    return lines;
}

// The canvas as the browser shows it, decoded by the browser itself and kept in the temporary folder under the name
// given: per cell, how many of its pixels are lit (red, green and blue adding up to more than litAbove), and how many
// of those mostly blue. A cell's pixels are those the page draws it on (its edges rounded to whole pixels), the inset
// left out along each edge.
async function shownCells(page, {inset, litAbove, fileName}) {
    const canvas = await page.$('#qm-canvas');
    const picture = await canvas.screenshot({encoding: 'base64'});
    fs.writeFileSync(path.join(os.tmpdir(), fileName), Buffer.from(picture, 'base64'));
    return page.evaluate(async (png, columns, rows, inset, litAbove) => {
        const image = new Image();
        image.src = 'data:image/png;base64,' + png;
        await image.decode();
        const scratch = document.createElement('canvas');
        scratch.width = image.width;
        scratch.height = image.height;
        const context = scratch.getContext('2d');
        context.drawImage(image, 0, 0);
        const pixels = context.getImageData(0, 0, image.width, image.height).data;
        const cells = [];
        for (let row = 0; row < rows; ++row) {
            for (let column = 0; column < columns; ++column) {
                const left = Math.round(column * image.width / columns) + inset;
                const right = Math.round((column + 1) * image.width / columns) - inset;
                const top = Math.round(row * image.height / rows) + inset;
                const bottom = Math.round((row + 1) * image.height / rows) - inset;
                let lit = 0;
                let blue = 0;
                for (let y = top; y < bottom; ++y) {
                    for (let x = left; x < right; ++x) {
                        const at = 4 * (y * image.width + x);
                        const [r, g, b] = [pixels[at], pixels[at + 1], pixels[at + 2]];
                        if (r + g + b > litAbove) {
                            lit += 1;
                            if (b > 2 * Math.max(r, g)) {
                                blue += 1;
                            }
                        }
                    }
                }
                cells.push({lit, blue});
            }
        }
        return cells;
    }, picture, Columns, Rows, inset, litAbove);
}

module.exports = {withSite, pass, run, sleep, screenText, exitCode, waitForText, waitForExit, waitForLines,
                  shownCells};
