{{SiteHeader Title='Contact'}}
<p>Write to us at <a href="mailto:%(ContactAddress)">%(ContactAddress)</a>.</p>
{{SiteFooter}}
